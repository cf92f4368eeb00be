/*
 * Cross-checks tables that have to agree with one another: the listed error codes need an entry in
 * the shipped message table, and a sign-in gift that names a shop slot must match that slot's
 * offer in item and day.
 */
#include "config/errorCode.h"
#include "server/ApiError.h"
#include "server/GameTables.h"

#include <gtest/gtest.h>

using namespace updraft::server;

namespace {

TEST(TablesTest, EveryCodeTheServerAnswersHasAMessageInTheGame) {
  const auto table = shippedErrorCodeTable();
  for (int code : {error::kTokenMissing, error::kTokenUnknown, error::kTokenExpired, error::kBadParameter,
                   error::kNotYet, error::kInternal, error::kNoSuchGoods, error::kWrongPayment, error::kNotEnoughGold,
                   error::kDayAlreadyClaimed, error::kDayNotOpenYet}) {
    EXPECT_TRUE(table.contains(code)) << code;
  }
}

TEST(TablesTest, SignInPlanesResolveToTheirShopSlots) {
  const GameTables tables;
  ASSERT_EQ(tables.signDays(), 7);
  for (int day = 1; day <= tables.signDays(); ++day) {
    const SignGift& sign = tables.signGift(day);
    // A day with planeShopId 0 points at no shop slot, so there is no offer to compare.
    if (sign.planeShopId == 0) continue;
    const ShopOffer* offer = tables.offer(sign.planeShopId);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->itemId, sign.gift.itemId);
    EXPECT_EQ(offer->signDay, day);
  }
}

}  // namespace
