#pragma once

#include "config/ConfigTable.h"

// The eleven shop slots; a slot's id is also its plane's item id.
struct ShopRow {
  int id;
  int item_id;
  int price;  // in stars; 0 for a plane not sold for stars
  int sign;   // 0: bought with stars; otherwise the sign-in day whose gift is this plane
};
using ShopTable = ConfigTable<ShopRow>;

ShopTable shippedShopTable();
