#pragma once
#include <string>

#include "config/ConfigTable.h"

// Achievements the client checks itself: type is a taskCategory of GameConfig (1 best distance in
// metres, 2 deaths, 3 longest boost in seconds), key the threshold, gift "item_count", content
// the picture "Achievement/txt/" + content + ".png".
struct AchievementRow {
  int id;
  int type;
  int key;
  std::string gift;
  std::string content;
};
using AchievementTable = ConfigTable<AchievementRow>;

AchievementTable shippedAchievementTable();
