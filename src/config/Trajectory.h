#pragma once
#include <string>

#include "config/ConfigTable.h"

// One course segment per row, laid in id order. List columns hold entries joined by "," of
// numbers joined by "_"; "0" with a count of 0 is none.
struct TrajectoryRow {
  int id;
  std::string trajectory;  // "angleMin_angleMax_distanceMin_distanceMax" (degrees, metres)
  int width;               // channel width in percent of 1.7 screen widths
  int gold_line_num;
  std::string gold;  // star columns: "scale_starNum_starWeight"
  int speed_up_num;
  std::string speed_up;  // pickup places: "scale_count_weight"
  int magnet_up_num;
  std::string magnet_up;
  int shield_up_num;
  std::string shield_up;
  int obstacle_num;
  std::string obstacle;  // free traps: "trapId_weight"
  int obstacle2_num;
  std::string obstacle_2;  // wall traps: "trapId_widthScale_heightScale_angle_weight"
  std::string gift_track;  // "1" for a gift segment
};
using TrajectoryTable = ConfigTable<TrajectoryRow>;

TrajectoryTable shippedTrajectoryTable();

// Past its last row the course repeats the rows from this one to the last, forever.
inline constexpr int kShippedTrajectoryLoopStart = 65;
