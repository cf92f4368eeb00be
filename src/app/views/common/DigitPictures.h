#pragma once
#include <array>
#include <cstddef>
#include <string>

// Digit pictures: digit d of a number is the picture prefix + d + ".png".
std::string digitPicturePath(const std::string& prefix, int digit);

// Decimal digits of a whole number's size (there is no minus picture), most significant first;
// 0 gives {0}. Held in place: a running score asks for them whenever it changes.
class DecimalDigits {
 public:
  explicit DecimalDigits(long long value);
  std::size_t size() const { return count_; }
  int operator[](std::size_t i) const { return digits_[i]; }
  const int* begin() const { return digits_.data(); }
  const int* end() const { return digits_.data() + count_; }

 private:
  std::array<int, 20> digits_{};  // enough for any long long
  std::size_t count_ = 0;
};
