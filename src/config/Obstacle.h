#pragma once
#include <string>

#include "config/ConfigTable.h"

// Trap pictures ("Air/obstacle/" + res + ".png"); the two cannons name the cannon and then its
// missile, separated by ",". Ids follow trapProperty of GameConfig.
struct ObstacleRow {
  int id;
  std::string res;
  double meteor_time;    // seconds for a meteor to cross 1.2 screen widths (row 3)
  double missile_cd;     // not read: the cannon's own timing rules
  double missile_speed;  // not read
  double appear_time;    // not read
};
using ObstacleTable = ConfigTable<ObstacleRow>;

ObstacleTable shippedObstacleTable();
