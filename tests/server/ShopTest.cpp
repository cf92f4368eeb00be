/*
 * Tests the shop's list and buy routes through a running server: prices, ownership, the plane in
 * use, refusals and buyers racing each other. A test gives its player an exact number of stars,
 * buys, and checks both the reply and the state read back afterwards. In the shops array, plane n
 * stands at index n - 1: 2 is the plane in use, 1 is owned, 0 is not owned and sold for stars, and
 * -1 is not owned and given by signing in.
 */
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using nlohmann::json;
using namespace updraft::server::test;

namespace {

// GoogleTest builds the fixture anew for each test, so no stars or planes carry over from one to
// the next.
class ShopTest : public ::testing::Test {
 protected:
  json shops(const Player& player) {
    const auto reply = server.call("/kwo/shop_list", nullptr, player);
    EXPECT_EQ(reply.code, 0);
    return reply.data["shops"];
  }
  // The id is taken as JSON so that tests can also send strings, fractions and null.
  Reply buy(const Player& player, const json& shopId) {
    return server.call("/kwo/shop_buy", {{"shopItemId", shopId}}, player);
  }

  ServerHarness server;
};

TEST_F(ShopTest, NewAccountSeesPlaneOneInUseAndTheSignInPlanes) {
  const Player player = server.login(1);
  EXPECT_EQ(shops(player), json({2, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0}));
}

TEST_F(ShopTest, BuyingTakesThePriceAndPutsThePlaneInUse) {
  const Player player = server.login(2);
  // Plane 3 costs 2000, so 500 stars must be left.
  server.giveGold(player, 2500);
  const auto reply = buy(player, 3);
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["nowItem"], (json{{"3", 1}}));
  EXPECT_EQ(reply.data["shops"], json({1, -1, 2, 0, 0, 0, -1, 0, 0, 0, 0}));
  EXPECT_EQ(reply.data["user"]["now_gold"], 500);
  EXPECT_EQ(reply.data["user"]["now_plane"], 3);
  // The planes field is a string holding JSON text, not an array.
  EXPECT_EQ(reply.data["user"]["planes"], "[1,3]");
  // Reading the list again shows that the purchase was stored and not merely reported.
  EXPECT_EQ(shops(player), reply.data["shops"]);
}

TEST_F(ShopTest, BuyingAnOwnedPlaneOnlyPutsItInUse) {
  const Player player = server.login(3);
  server.giveGold(player, 2000);
  ASSERT_EQ(buy(player, 3).code, 0);
  // Plane 1 is owned from the start. With 0 stars left, a charge for it could not be paid, and a
  // missing nowItem says that nothing new was granted.
  const auto back = buy(player, 1);
  ASSERT_EQ(back.code, 0);
  EXPECT_FALSE(back.data.contains("nowItem"));
  EXPECT_EQ(back.data["shops"], json({2, -1, 1, 0, 0, 0, -1, 0, 0, 0, 0}));
  EXPECT_EQ(back.data["user"]["now_gold"], 0);
  // Choosing it again costs nothing either.
  const auto again = buy(player, 3);
  ASSERT_EQ(again.code, 0);
  EXPECT_FALSE(again.data.contains("nowItem"));
  EXPECT_EQ(again.data["user"]["now_gold"], 0);
}

TEST_F(ShopTest, RefusalsChangeNothing) {
  const Player player = server.login(4);
  // One star short of plane 3.
  server.giveGold(player, 1999);
  EXPECT_EQ(buy(player, 3).code, 1003);
  EXPECT_EQ(buy(player, 11).code, 1003);
  // Planes 2 and 7 are not sold, which has a code of its own, apart from too few stars (1003).
  EXPECT_EQ(buy(player, 2).code, 1002);
  EXPECT_EQ(buy(player, 7).code, 1002);
  // Whole numbers that name no plane. 1001 is the id that sign-in gifts use for stars, and it
  // cannot be bought either.
  for (const json& unknown : {json(0), json(12), json(-1), json(1001)}) {
    EXPECT_EQ(buy(player, unknown).code, 1001) << unknown;
  }
  for (const json& wrong : {json("3"), json(3.5), json(nullptr)}) {
    EXPECT_EQ(buy(player, wrong).code, 201) << wrong;
  }
  EXPECT_EQ(server.call("/kwo/shop_buy", json::object(), player).code, 201);
  const auto user = server.call("/kwo/user", nullptr, player).data["user"];
  EXPECT_EQ(user["now_gold"], 1999);
  EXPECT_EQ(user["planes"], "[1]");
  EXPECT_EQ(shops(player), json({2, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0}));
}

TEST_F(ShopTest, RacingBuysSpendTheStarsOnce) {
  const Player player = server.login(5);
  // Exactly one purchase's worth, so a second charge would have nothing to take.
  server.giveGold(player, 2000);
  constexpr int kBuyers = 12;
  // Each thread writes only its own slot and the slots are read after the joins, so no lock is
  // needed.
  std::vector<Reply> replies(kBuyers);
  std::vector<std::thread> buyers;
  // Spread over every instance when there are several, each buyer connected before any buys,
  // so that the buys meet.
  const auto ports = server.ports();
  std::latch connected(kBuyers);
  for (int i = 0; i < kBuyers; ++i) {
    buyers.emplace_back([&, i] {
      GameClient client(ports[static_cast<std::size_t>(i) % ports.size()]);
      client.call("/kwo/shop_list", nullptr, player.token);
      // Holds each buyer until the twelfth has arrived, then lets them all go on together.
      connected.arrive_and_wait();
      replies[i] = client.call("/kwo/shop_buy", {{"shopItemId", 3}}, player.token);
    });
  }
  for (auto& buyer : buyers) buyer.join();

  int bought = 0;
  for (const auto& reply : replies) {
    // The late buyers succeed as well: they find the plane owned and just put it in use, so
    // nowItem alone tells who paid.
    ASSERT_EQ(reply.code, 0);
    bought += reply.data.contains("nowItem");
  }
  EXPECT_EQ(bought, 1);
  const auto user = server.call("/kwo/user", nullptr, player).data["user"];
  EXPECT_EQ(user["now_gold"], 0);
  EXPECT_EQ(user["planes"], "[1,3]");
}

TEST_F(ShopTest, RacingBuysOfDifferentPlanesNeverOverdraw) {
  const Player player = server.login(6);
  // Enough for either plane but not both: 5000 + 2000 = 7000.
  server.giveGold(player, 5000);
  std::vector<Reply> replies(2);
  std::thread first([&] {
    // Both threads use the first server, so here the race is within one instance.
    replies[0] = GameClient(server.port()).call("/kwo/shop_buy", {{"shopItemId", 4}}, player.token);
  });
  std::thread second([&] {
    replies[1] = GameClient(server.port()).call("/kwo/shop_buy", {{"shopItemId", 3}}, player.token);
  });
  first.join();
  second.join();
  const auto user = server.call("/kwo/user", nullptr, player).data["user"];
  const std::int64_t gold = user["now_gold"];
  EXPECT_GE(gold, 0);
  // Either plane 4 alone (0 left) or plane 3 first and then no room for plane 4 (3000 left).
  EXPECT_TRUE((gold == 0 && replies[0].code == 0 && replies[1].code == 1003) ||
              (gold == 3000 && replies[1].code == 0 && replies[0].code == 1003))
      << gold << " " << replies[0].code << " " << replies[1].code;
}

}  // namespace
