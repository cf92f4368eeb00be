#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"

// A number drawn from digit pictures, left to right from x = 0, each digit anchored at its
// bottom-left corner and followed by the spacing. Its size is the total advance by the tallest
// digit. A fraction is cut off.
class NumGroup : public engine::Node {
 public:
  static std::shared_ptr<NumGroup> create(double value, const std::string& prefix, float spacing = 0);
  const char* className() const override { return "NumGroup"; }

 private:
  void build(long long value, const std::string& prefix, float spacing);
};
