#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"

// A number with one decimal ("1.7") from digit pictures: the whole part, the point picture
// (prefix + "dian.png") raised 5 units, then the first decimal digit. An optional leading
// picture stands left of x = 0, raised 8 units.
class NumDecimalGroup : public engine::Node {
 public:
  // `digitCount` is accepted for the callers' sake and not used.
  static std::shared_ptr<NumDecimalGroup> create(const std::string& leadingPath, double value, int digitCount,
                                                 const std::string& prefix, float spacing = 0);
  const char* className() const override { return "NumDecimalGroup"; }
  // The first decimal digit, nudged so that 1.7 (stored as 1.6999...) gives 7.
  static int firstDecimalDigit(double value);

 private:
  void build(const std::string& leadingPath, double value, const std::string& prefix, float spacing);
};
