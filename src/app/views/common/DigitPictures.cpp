#include "app/views/common/DigitPictures.h"

#include <algorithm>

std::string digitPicturePath(const std::string& prefix, int digit) { return prefix + std::to_string(digit) + ".png"; }

std::vector<int> decimalDigits(long long value) {
  // There is no minus picture: a negative count shows its size.
  unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  std::vector<int> digits;
  do {
    digits.push_back(static_cast<int>(v % 10));
    v /= 10;
  } while (v > 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}
