/*
 * Gives each plane type its body outline by listing corner points that mix shares of the picture
 * size with fixed offsets.
 */
#include "config/PlaneBody.h"

#include <stdexcept>
#include <string>

std::vector<PlaneBodyPoint> planeBodyPoints(int type, double w, double h) {
  switch (type) {
    // Top, bottom, then the sides: only the hull counts, so the order is free.
    case 1: return {{0, h / 2}, {0, -h / 2}, {-w / 2, 18}, {w / 2, 18}};
    // The x values are fixed, so w has no effect here.
    case 2: return {{0, h / 2 - 8}, {-100, -10}, {-110, -50}, {0, -h / 2 + 8}, {110, -50}, {100, -10}};
    case 3:
    case 5: return {{0, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
    case 4: return {{0, h / 2}, {w / 2 - 5, -32}, {0, -h / 2}, {-w / 2 + 5, -32}};
    case 6: return {{0, h / 2}, {0, -h / 2}, {-w / 2, 14}, {w / 2, 14}};
    case 7: return {{0, h / 2}, {0, -h / 2}, {-w / 2 + 5, -63}, {w / 2 - 5, -63}};
    case 8: return {{-42, h / 2 - 5}, {42, h / 2 - 5}, {w / 2 - 7, 0}, {0, -h / 2}, {-w / 2 + 7, 0}};
    case 9: return {{0, h / 2 - 5}, {-w / 2 + 5, -60}, {w / 2 - 5, -60}};
    case 10: return {{0, h / 2}, {0, -h / 2}, {-w / 2, -48}, {w / 2, -48}};
    case 11: return {{0, h / 2}, {0, -h / 2}, {-w / 2 + 15, -68}, {w / 2 - 15, -68}};
    // Type 0 or 12 ends here instead of yielding an empty hull.
    default: throw std::out_of_range("no plane of type " + std::to_string(type));
  }
}
