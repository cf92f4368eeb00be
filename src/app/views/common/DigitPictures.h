#pragma once
#include <string>
#include <vector>

// Digit pictures: digit d of a number is the picture prefix + d + ".png".
std::string digitPicturePath(const std::string& prefix, int digit);
// Decimal digits of a non-negative whole number, most significant first; 0 gives {0}.
std::vector<int> decimalDigits(long long value);
