#pragma once
#include <vector>

// A point of a plane's body outline, around the centre of its picture, y up.
struct PlaneBodyPoint {
  double x, y;
};

// The points whose convex hull is the body of plane type 1..11 drawn as a w × h picture. The run's
// collision body and the generated plane picture both come from here, so they always agree.
std::vector<PlaneBodyPoint> planeBodyPoints(int planeType, double w, double h);
