#pragma once
#include <string>

#include "config/ConfigTable.h"

// Planes (ids 1 to 11) and the star currency (1001).
struct ItemRow {
  int id;
  std::string res;       // the shop picture "Shop/" + res + ".png"
  int show_speed_up;     // acceleration figure shown in dialogs only
  int speed;             // base movement: 7.2 x speed design units per second
  std::string speed_up;  // multipliers of speed levels 2 to 5, joined by "_"
  double turn;           // seconds to swing across the whole steering range
  int type;              // 1 plane, 2 currency
};
using ItemTable = ConfigTable<ItemRow>;

inline constexpr int kItemTypePlane = 1;
inline constexpr int kItemTypeCurrency = 2;
inline constexpr int kStarItemId = 1001;

ItemTable shippedItemTable();
