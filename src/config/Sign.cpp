#include "config/Sign.h"

SignTable shippedSignTable() {
  // The rows line up like the sheet they come from.
  // clang-format off
  return SignTable("Sign", {
      // id type
      {1, "1001_1888"},
      {2, "2_1"},
      {3, "1001_2888"},
      {4, "1001_2888"},
      {5, "1001_2888"},
      {6, "1001_3999"},
      {7, "7_1"},
  });
  // clang-format on
}
