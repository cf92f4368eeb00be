#pragma once

// A segment laid on the course, under its segment number.
struct TrapConfigRecord {
  double verticalDistance = 0;  // course y of the segment's start
  double angle = 90;
  double trajectoryWidth = 0;
  double initLeftTrajectoryX = 0;
  double currrMoveX = 0;
};
