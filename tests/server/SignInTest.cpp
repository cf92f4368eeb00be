/*
 * Tests the seven-day sign-in cycle through the server's routes, on a clock the test moves. In
 * signList, day n stands at index n - 1: 1 is claimed, 0 can be claimed now and 2 is not open yet.
 * Days open in order, one per calendar day in UTC, and the cycle starts again on the day after the
 * seventh is claimed. A claim is refused with 5003 when the day is already taken in this cycle,
 * 5006 when it is not open yet, and 201 when the value is not a whole number from 1 to 7.
 */
#include "ServerHarness.h"

#include <gtest/gtest.h>

using nlohmann::json;
using namespace updraft::server::test;

namespace {

// The clock starts at noon, so advancing by this lands on noon of the next calendar day.
constexpr std::int64_t kDay = 86400;

class SignInTest : public ::testing::Test {
 protected:
  Reply status() { return server.call("/kwo/sign_list", nullptr, player); }
  Reply claim(const json& day) { return server.call("/kwo/day_sign", {{"dayNum", day}}, player); }

  ServerHarness server;
  // Must stay below server: members are built in order, and logging in needs the server running.
  Player player = server.login(77);
};

TEST_F(SignInTest, NewAccountMayClaimDayOne) {
  const auto reply = status();
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["signList"], json({0, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(reply.data["nowDay"], 1);
  EXPECT_EQ(reply.data["isSignOver"], false);
}

TEST_F(SignInTest, ClaimingGrantsTheDaysGift) {
  const auto reply = claim(1);
  ASSERT_EQ(reply.code, 0);
  // Today is still the day just claimed: tomorrow's day is not shown as today.
  EXPECT_EQ(reply.data["signList"], json({1, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(reply.data["nowDay"], 1);
  EXPECT_EQ(reply.data["isSignOver"], false);
  // Item 1001 is stars, so the same 1888 appears in now_gold below.
  EXPECT_EQ(reply.data["nowItem"], (json{{"1001", 1888}}));
  EXPECT_EQ(reply.data["user"]["now_gold"], 1888);
  EXPECT_EQ(status().data, (json{{"signList", {1, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}}));
  // The next day turns entry 2 from 2 into 0 and moves nowDay to 2, without a claim in between.
  server.advance(kDay);
  EXPECT_EQ(status().data, (json{{"signList", {1, 0, 2, 2, 2, 2, 2}}, {"nowDay", 2}, {"isSignOver", false}}));
}

// From noon, 12 * 3600 - 1 = 43199 seconds reach the last second of the day, and one second more
// opens the next. Less than 24 hours after the first claim is therefore enough; the date decides.
TEST_F(SignInTest, OneClaimPerCalendarDay) {
  ASSERT_EQ(claim(1).code, 0);
  EXPECT_EQ(claim(1).code, 5003);
  EXPECT_EQ(claim(2).code, 5006);
  EXPECT_EQ(claim(5).code, 5006);
  // 2024-03-10 23:59:59 UTC is still the same day.
  server.setNow(ServerHarness::kStartTime + 12 * 3600 - 1);
  EXPECT_EQ(claim(2).code, 5006);
  EXPECT_EQ(status().data["signList"], json({1, 2, 2, 2, 2, 2, 2}));
  // Midnight opens day 2, which gives plane 2: owned, not put in use.
  server.advance(1);
  EXPECT_EQ(status().data["signList"], json({1, 0, 2, 2, 2, 2, 2}));
  EXPECT_EQ(claim(3).code, 5006);
  const auto reply = claim(2);
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["nowItem"], (json{{"2", 1}}));
  EXPECT_EQ(reply.data["user"]["planes"], "[1,2]");
  EXPECT_EQ(reply.data["user"]["now_plane"], 1);
  EXPECT_EQ(reply.data["user"]["now_gold"], 1888);
  EXPECT_EQ(server.call("/kwo/shop_list", nullptr, player).data["shops"], json({2, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0}));
}

TEST_F(SignInTest, MissedDaysDoNotSkipTheCycle) {
  ASSERT_EQ(claim(1).code, 0);
  // Five days later it is still day 2 that opens, not day 6: missed days delay the cycle but lose
  // no gift.
  server.advance(5 * kDay);
  EXPECT_EQ(status().data["signList"], json({1, 0, 2, 2, 2, 2, 2}));
  EXPECT_EQ(claim(6).code, 5006);
  EXPECT_EQ(claim(2).code, 0);
}

TEST_F(SignInTest, AFullCycleStartsAgainTheNextDay) {
  // Days 2 and 7 give planes 2 and 7 and no stars, hence the zeros. The whole cycle adds up to
  // 14551.
  const std::int64_t gifts[] = {1888, 0, 2888, 2888, 2888, 3999, 0};
  std::int64_t gold = 0;
  for (int day = 1; day <= 7; ++day) {
    const auto reply = claim(day);
    ASSERT_EQ(reply.code, 0) << "day " << day;
    gold += gifts[day - 1];
    EXPECT_EQ(reply.data["user"]["now_gold"], gold);
    // No step after day 7, because the checks below need the clock still on that day.
    if (day < 7) server.advance(kDay);
  }
  // The rest of day 7 shows the whole cycle taken.
  const auto reply = status();
  EXPECT_EQ(reply.data["signList"], json({1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(reply.data["nowDay"], 7);
  EXPECT_EQ(reply.data["isSignOver"], true);
  EXPECT_EQ(server.call("/kwo/user", nullptr, player).data["user"]["planes"], "[1,2,7]");
  EXPECT_EQ(claim(7).code, 5003);
  // Day 1 of the next cycle cannot be taken on the day the old one ends.
  EXPECT_EQ(claim(1).code, 5003);
  // The next day a new cycle opens at day 1.
  server.advance(kDay);
  EXPECT_EQ(status().data, (json{{"signList", {0, 2, 2, 2, 2, 2, 2}}, {"nowDay", 1}, {"isSignOver", false}}));
  EXPECT_EQ(claim(2).code, 5006);
  const auto again = claim(1);
  ASSERT_EQ(again.code, 0);
  // 14551 + 1888 = 16439: stars from the earlier cycle are kept.
  EXPECT_EQ(again.data["user"]["now_gold"], gold + 1888);
  EXPECT_EQ(again.data["signList"], json({1, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(again.data["isSignOver"], false);
}

TEST_F(SignInTest, ThePlayerAnswerSaysWhetherADayCanBeTakenNow) {
  auto open = [&] { return server.call("/kwo/user", nullptr, player).data["signOpen"]; };
  EXPECT_EQ(open(), true);
  ASSERT_EQ(claim(1).code, 0);
  EXPECT_EQ(open(), false);
  server.advance(kDay);
  EXPECT_EQ(open(), true);
}

TEST_F(SignInTest, DayOutsideTheCycleIsABadParameter) {
  // 1.0 keeps its decimal point in the JSON text, so it arrives as a fraction type and is refused
  // although it equals 1.
  for (const json& day : {json(0), json(8), json(-1), json("1"), json(1.0), json(nullptr)}) {
    EXPECT_EQ(claim(day).code, 201) << day;
  }
  // None of the refused claims used up day 1.
  EXPECT_EQ(status().data["signList"], json({0, 2, 2, 2, 2, 2, 2}));
}

}  // namespace
