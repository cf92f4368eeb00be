// The id-indexed blocks ("shops", "signList", "nowItem") arrive in more than one shape depending
// on the server; every shape must land in the models as numeric ids.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "app/model/PropModel.h"
#include "app/model/ServerBlock.h"
#include "app/model/ShopInfoModel.h"
#include "app/model/SignModel.h"

using nlohmann::json;
using IdMap = std::map<int, int>;

// One shape of a block and the map it must become. The name ends up in the test's name, so it may
// hold only letters, digits and underscores and must be unique within its suite.
struct BlockCase {
  const char* name;
  json block;
  IdMap expected;
};

class StatusBlockTest : public testing::TestWithParam<BlockCase> {};

// One table serves both models, so the shop list and the sign list have to read a block in the
// same way.
TEST_P(StatusBlockTest, ShopAndSignListsReadEveryShape) {
  ShopInfoModel shop;
  shop.setShopList(GetParam().block);
  EXPECT_EQ(shop.getShopList(), GetParam().expected);
  SignModel sign;
  sign.setCurrSignStatus(GetParam().block);
  EXPECT_EQ(sign.getCurrSignStatusInfo(), GetParam().expected);
}

// In an array the position gives the id, counted from 1, so [-1, 0, 1, 2] starts with id 1 at -1.
// An unreadable entry still uses up its position: in [1, "x", null, 2] the last value belongs to
// id 4. In an object the key is the id, and keys that are not numbers or lie below 1 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StatusBlockTest,
    testing::Values(BlockCase{"ArrayFromIdOne", json::parse("[-1, 0, 1, 2]"), {{1, -1}, {2, 0}, {3, 1}, {4, 2}}},
                    BlockCase{"ArrayOfNumericText", json::parse(R"(["1", " 2 ", "0"])"), {{1, 1}, {2, 2}, {3, 0}}},
                    BlockCase{
                        "ObjectKeyedById", json::parse(R"({"3": 1, "1": "2", "11": 0})"), {{1, 2}, {3, 1}, {11, 0}}},
                    BlockCase{"UnreadableEntriesLeftOut", json::parse(R"([1, "x", null, 2])"), {{1, 1}, {4, 2}}},
                    BlockCase{"BadIdsLeftOut", json::parse(R"({"0": 1, "-2": 1, "two": 1, "2": 0})"), {{2, 0}}},
                    BlockCase{"EmptyArray", json::array(), {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StatusBlock, SecondBlockReplacesTheWholeMapAndAnUnreadableOneKeepsIt) {
  ShopInfoModel shop;
  shop.setShopList(json::parse("[2, 1, 0, 0, -1]"));
  // The shorter list must remove ids 3 to 5, not just overwrite 1 and 2.
  shop.setShopList(json::parse("[1, 2]"));
  EXPECT_EQ(shop.getShopList(), (IdMap{{1, 1}, {2, 2}}));
  EXPECT_EQ(shop.getShopList().count(5), 0u);
  // Plain text is neither array nor object, so the earlier map stays, unlike the reward block,
  // which is emptied in that case.
  shop.setShopList(json("broken"));
  EXPECT_EQ(shop.getShopList(), (IdMap{{1, 1}, {2, 2}}));
}

class RewardBlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(RewardBlockTest, NowItemReadsEveryShape) {
  PropModel prop;
  // Id 7 appears in no expected map, so a reader that merged blocks or kept the old one would fail
  // every case.
  prop.setCurrPropRewardInfo(json::parse(R"({"7": 1})"));
  prop.setCurrPropRewardInfo(GetParam().block);
  EXPECT_EQ(prop.getCurrPropRewardInfo(), GetParam().expected);
}

// Arrays are read differently here: an entry carries its own id, as a pair or as an object, and
// position means nothing. Counts for a repeated id add up, so 20 and 5 for 1001 give 25.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RewardBlockTest,
    testing::Values(BlockCase{"ObjectWithTextKeys", json::parse(R"({"1001": 50})"), {{1001, 50}}},
                    BlockCase{"CountAsText", json::parse(R"({"1001": "50", "5": 1})"), {{5, 1}, {1001, 50}}},
                    BlockCase{"ArrayOfPairs", json::parse(R"([[1001, 20], ["6", "1"]])"), {{6, 1}, {1001, 20}}},
                    BlockCase{"ArrayOfObjects", json::parse(R"([{"1001": 20}, {"1001": 5}])"), {{1001, 25}}},
                    BlockCase{
                        "UnreadableEntriesLeftOut", json::parse(R"({"star": 5, "1001": "lots", "9": 1})"), {{9, 1}}},
                    // A stale reward must not be shown again for a block that cannot be read.
                    BlockCase{"UnreadableBlockLeavesNothing", json("1001:50"), {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SignModel, DayAndAllTakenFlagAcceptNumbersAndText) {
  SignModel sign;
  sign.setCurrSignDay(json("3"));
  EXPECT_EQ(sign.getCurrSignDay(), 3);
  sign.setCurrSignDay(json(5));
  EXPECT_EQ(sign.getCurrSignDay(), 5);
  // Text that is not a number leaves the day at 5.
  sign.setCurrSignDay(json("today"));
  EXPECT_EQ(sign.getCurrSignDay(), 5);

  sign.setHaveGetAllSignReward(json(true));
  EXPECT_TRUE(sign.getHaveGetAllSignReward());
  sign.setHaveGetAllSignReward(json(0));
  EXPECT_FALSE(sign.getHaveGetAllSignReward());
}

namespace {

// Gives arrays inside one another, so nested(2) is [[]] and the depth equals the argument.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The cap is inclusive: kMaxDepth levels parse and one more is refused. Failure shows as a
// discarded value, for too deep and for cut-off text alike, so callers test is_discarded() and
// need no handler.
TEST(ServerBlockParse, NestingIsCappedAndLogLinesStayShort) {
  EXPECT_FALSE(serverBlock::parse(nested(serverBlock::kMaxDepth)).is_discarded());
  EXPECT_TRUE(serverBlock::parse(nested(serverBlock::kMaxDepth + 1)).is_discarded());
  EXPECT_TRUE(serverBlock::parse(R"({"a":)" + nested(100000) + "}").is_discarded());
  EXPECT_TRUE(serverBlock::parse("{\"a\":").is_discarded());
  EXPECT_EQ(serverBlock::parse(R"({"a":[1,{"b":2}]})"), (nlohmann::json{{"a", {1, {{"b", 2}}}}}));

  const auto wide = nlohmann::json(std::vector<int>(10000, 7));
  // The summary names the type first and then shows the start of the content, so 10000 elements
  // still give a line under 60 characters.
  const std::string line = serverBlock::brief(wide);
  EXPECT_EQ(line.rfind("array [7,7,", 0), 0u) << line;
  EXPECT_LT(line.size(), 60u);
  EXPECT_EQ(serverBlock::brief(nlohmann::json("x")), "string \"x\"");
}

}  // namespace
