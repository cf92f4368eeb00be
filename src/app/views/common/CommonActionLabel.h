#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

// A counter drawn from digit pictures that redraws only the digits that change, and pulses when
// the number gains a digit or a digit above the units goes up (a score passing 100, 110...).
class CommonActionLabel : public engine::Node {
 public:
  static std::shared_ptr<CommonActionLabel> create(long long value, const std::string& prefix);
  const char* className() const override { return "CommonActionLabel"; }
  void updateCurrNumLabel(long long value, const std::string& prefix);
  long long getValue() const { return value_; }
  // Digit pictures by position counted from the units digit (0 = units).
  const std::vector<std::shared_ptr<engine::Sprite>>& getDigitSprites() const { return digits_; }

 private:
  struct Shown {
    int digit = -1;
    std::string prefix;
  };
  void layout();
  void pulse();
  long long value_ = 0;
  std::vector<std::shared_ptr<engine::Sprite>> digits_;
  std::vector<Shown> shown_;
};
