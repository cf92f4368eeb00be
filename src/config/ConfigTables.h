#pragma once

#include "config/Achievement.h"
#include "config/Item.h"
#include "config/Obstacle.h"
#include "config/Shop.h"
#include "config/Sign.h"
#include "config/Trajectory.h"
#include "config/errorCode.h"

// Every static table of the game, as one set that is checked as a whole.
struct ConfigTables {
  ItemTable item;
  ShopTable shop;
  TrajectoryTable trajectory;
  ObstacleTable obstacle;
  SignTable sign;
  AchievementTable achievement;
  ErrorCodeTable errorCode;
  int trajectoryLoopStart;

  static ConfigTables shipped();
};

// Checks that the tables fit together (every referenced id exists, every count has its list,
// every list parses); raises ConfigInvalid naming the table, row and column of the first fault.
void validateConfigTables(const ConfigTables& tables);
