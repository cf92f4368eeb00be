/*
 * Names digit pictures and splits a number into its decimal digits.
 */
#include "app/views/common/DigitPictures.h"

#include <algorithm>

std::string digitPicturePath(const std::string& prefix, int digit) { return prefix + std::to_string(digit) + ".png"; }

DecimalDigits::DecimalDigits(long long value) {
  // Negating in unsigned arithmetic avoids overflow for the lowest long long.
  unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  do {
    digits_[count_++] = static_cast<int>(v % 10);
    v /= 10;
  } while (v > 0);
  // The loop stores the units first: 120 arrives as 0, 2, 1.
  std::reverse(digits_.begin(), digits_.begin() + static_cast<std::ptrdiff_t>(count_));
}
