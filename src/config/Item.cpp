#include "config/Item.h"

ItemTable shippedItemTable() {
  // The rows line up like the sheet they come from.
  // clang-format off
  return ItemTable("Item", {
      // id    res             show_speed_up speed speed_up           turn type
      {1,    "role_plane1",  100,          120,  "1.2_1.5_1.7_2.0", 0.9, 1},
      {2,    "role_plane2",  120,          125,  "1.3_1.6_1.9_2.2", 0.9, 1},
      {3,    "role_plane3",  160,          130,  "1.4_1.8_2.2_2.6", 0.8, 1},
      {4,    "role_plane4",  140,          135,  "1.3_1.6_1.9_2.4", 0.7, 1},
      {5,    "role_plane5",  160,          140,  "1.3_1.7_2.1_2.5", 0.6, 1},
      {6,    "role_plane6",  200,          150,  "1.4_1.8_2.2_2.8", 0.5, 1},
      {7,    "role_plane7",  210,          145,  "1.4_1.8_2.2_2.8", 0.5, 1},
      {8,    "role_plane8",  240,          155,  "1.5_2.0_2.5_3.0", 0.6, 1},
      {9,    "role_plane9",  260,          160,  "1.6_2.2_2.8_3.4", 0.4, 1},
      {10,   "role_plane10", 240,          150,  "1.5_2.0_2.5_3.0", 0.5, 1},
      {11,   "role_plane11", 280,          165,  "1.6_2.2_2.8_3.5", 0.3, 1},
      {1001, "icon_star",    0,            0,    "0",               0,   2},
  });
  // clang-format on
}
