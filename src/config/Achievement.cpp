/*
 * Supplies the built-in achievement rows, three groups of rising thresholds, as a table built anew
 * on each call.
 */
#include "config/Achievement.h"

// Row 9 reads: 5 of type 2 earns 100 of item 1001. Ids must stay distinct, as TaskItem finds its
// row by id, and each gift must parse as an item id and a count above 0, or building that row
// throws ConfigInvalid.
AchievementTable shippedAchievementTable() {
  // The rows line up like the sheet they come from.
  // clang-format off
  return AchievementTable("Achievement", {
      // id  type key   gift         content
      {1,  1,   200,  "1001_100",  "txt_flight_200"},
      {2,  1,   500,  "1001_300",  "txt_flight_500"},
      {3,  1,   700,  "1001_500",  "txt_flight_700"},
      {4,  1,   1000, "1001_700",  "txt_flight_1000"},
      {5,  1,   1500, "1001_1000", "txt_flight_1500"},
      {6,  1,   2000, "1001_2000", "txt_flight_2000"},
      {7,  1,   2500, "1001_2500", "txt_flight_2500"},
      {8,  1,   3000, "1001_3000", "txt_flight_3000"},
      {9,  2,   5,    "1001_100",  "txt_dead_5"},
      {10, 2,   20,   "1001_500",  "txt_dead_20"},
      {11, 2,   50,   "1001_1000", "txt_dead_50"},
      {12, 2,   100,  "1001_2000", "txt_dead_100"},
      {13, 2,   200,  "1001_2500", "txt_dead_200"},
      {14, 2,   300,  "1001_3000", "txt_dead_300"},
      {15, 3,   60,   "1001_500",  "txt_acceleration_60"},
      {16, 3,   120,  "1001_1000", "txt_acceleration_120"},
      {17, 3,   240,  "1001_3000", "txt_acceleration_240"},
      {18, 3,   300,  "1001_5000", "txt_acceleration_300"},
  });
  // clang-format on
}
