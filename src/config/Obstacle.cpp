/*
 * Builds the Obstacle table from rows written out in code, anew on each call, with ids matching
 * tableIds::trapProperty.
 */
#include "config/Obstacle.h"

// validateConfigTables needs a meteor_time above 0 in row 3 and a comma in the res of rows 8 and
// 9. The ids are also what the obstacle lists of Trajectory name, so renumbering a row means
// changing those lists too.
ObstacleTable shippedObstacleTable() {
  // The rows line up like the sheet they come from.
  // clang-format off
  return ObstacleTable("Obstacle", {
      // id res                                      meteor_time missile_cd missile_speed appear_time
      {1, "obstacle_feibiao_1",                      0,          0,         0,            1},
      {2, "obstacle_guidao_1",                       0,          0,         0,            1},
      {3, "obstacle_liuxing_1",                      1,          0,         0,            1},
      {4, "obstacle_yunshi_1",                       0,          0,         0,            1},
      {5, "obstacle_yunshi_2",                       0,          0,         0,            1},
      {6, "obstacle_lici_1",                         0,          0,         0,            1},
      {7, "obstacle_lici_2",                         0,          0,         0,            1},
      {8, "obstacle_paotai_1,obstacle_daodan_1",     0,          2,         100,          1},
      {9, "obstacle_paotai_2,obstacle_daodan_2",     0,          2,         100,          1},
  });
  // clang-format on
}
