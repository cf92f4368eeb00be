#include "config/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct DecodeCase {
  std::string text;
  std::optional<std::string> bytes;
};

class Base64Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, FollowsTheWireRules) {
  EXPECT_EQ(Base64::decode(GetParam().text), GetParam().bytes) << "text: " << GetParam().text;
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    ::testing::Values(DecodeCase{"QQ==", "A"}, DecodeCase{"QUI=", "AB"}, DecodeCase{"QUJD", "ABC"}, DecodeCase{"", ""},
                      DecodeCase{"bnVsbA==", "null"},
                      // Any character outside the alphabet, a line break included, spoils the whole text.
                      DecodeCase{"QUJD\n", std::nullopt}, DecodeCase{"QU JD", std::nullopt},
                      DecodeCase{"QUJ*", std::nullopt}, DecodeCase{"QUJD-_==", std::nullopt},
                      // A last group that lacks characters.
                      DecodeCase{"QUJ", std::nullopt}, DecodeCase{"QUJDQ", std::nullopt},
                      // One counted character cannot make a byte.
                      DecodeCase{"Q===", std::nullopt}, DecodeCase{"====", std::nullopt},
                      // Bytes that really end in a zero lose that one byte, and only that one.
                      DecodeCase{"QQA=", "A\0"s}, DecodeCase{"QQAA", "A\0"s}, DecodeCase{"AAAA", "\0\0"s},
                      // High bytes survive both ways.
                      DecodeCase{"/+8=", "\xFF\xEF"s}, DecodeCase{"5bCP", "\xE5\xB0\x8F"s}));

TEST(Base64Encode, PadsTheLastGroup) {
  EXPECT_EQ(Base64::encode(""), "");
  EXPECT_EQ(Base64::encode("A"), "QQ==");
  EXPECT_EQ(Base64::encode("AB"), "QUI=");
  EXPECT_EQ(Base64::encode("ABC"), "QUJD");
  EXPECT_EQ(Base64::encode("null"), "bnVsbA==");
  EXPECT_EQ(Base64::encode("\xFF\xEF"s), "/+8=");
}

TEST(Base64RoundTrip, EveryLengthAndByteValue) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) {
    bytes += static_cast<char>((i * 37 + 11) % 256);
    if (bytes.back() == '\0') continue;  // the wire drops a trailing zero byte by design
    EXPECT_EQ(Base64::decode(Base64::encode(bytes)), bytes) << "length " << bytes.size();
  }
}

}  // namespace
