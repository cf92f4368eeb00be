#include "config/Shop.h"

ShopTable shippedShopTable() {
  // The rows line up like the sheet they come from.
  // clang-format off
  return ShopTable("Shop", {
      // id  item_id price  sign
      {1,  1,      0,     0},
      {2,  2,      0,     2},
      {3,  3,      2000,  0},
      {4,  4,      5000,  0},
      {5,  5,      6666,  0},
      {6,  6,      8888,  0},
      {7,  7,      0,     7},
      {8,  8,      16666, 0},
      {9,  9,      23333, 0},
      {10, 10,     28888, 0},
      {11, 11,     88888, 0},
  });
  // clang-format on
}
