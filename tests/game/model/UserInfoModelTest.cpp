// The player record from the "user" block: what the menus show, which plane the run flies and
// which face the next login sends.
#include <gtest/gtest.h>

#include "app/model/AppModel.h"
#include "app/model/ReadWriter.h"
#include "app/model/UserInfoModel.h"
#include "support/GameHarness.h"

using nlohmann::json;

namespace {
// The icon is a number written as text, and "planes" is text that itself holds a JSON array, so it
// needs a second parse.
const json kUser = json::parse(R"({"id": 42, "name": "pilot", "now_gold": 120, "icon": "4",
                                    "now_plane": 3, "planes": "[1,3]", "score": 640.5})");

// Each setter takes its own part of the same block, so all three are needed to fill the record.
void applyUserBlock(UserInfoModel& m, const json& user) {
  m.setUserInfo(user);
  m.setCurrUserAirPlaneInfo(user);
  m.setUserBestScore(user);
}
}  // namespace

TEST(UserInfoModel, UserBlockFillsTheRecordAndStoresTheFaceForTheNextLaunch) {
  GameHarness h("user");
  auto* user = appModel->getUserInfoModel();
  EXPECT_EQ(user->getUserInfo().userName, "未登陆");
  EXPECT_EQ(user->getUserInfo().faceId, 1);
  EXPECT_EQ(user->getUserInfo().coinNum, 0);
  EXPECT_EQ(user->getCurrUserAirPlaneType(), 1);

  applyUserBlock(*user, kUser);
  EXPECT_EQ(user->getUserInfo().userId, 42);
  EXPECT_EQ(user->getUserInfo().userName, "pilot");
  EXPECT_EQ(user->getUserInfo().coinNum, 120);
  EXPECT_EQ(user->getUserInfo().faceId, 4);
  EXPECT_EQ(user->getCurrUserAirPlaneType(), 3);
  EXPECT_EQ(user->getCurrHaveGetAirInfo(), (std::vector<int>{1, 3}));
  EXPECT_DOUBLE_EQ(user->getUserBestScore(), 640.5);

  // The restart shows that the face was written to the store and not just held in the model. The
  // fallback of 0 below differs from both the default face 1 and the expected 4.
  h.restart();
  EXPECT_EQ(readWriter->store().getIntegerForKey("faceId", 0), 4);
}

TEST(UserInfoModel, FieldsMissingOrUnreadableKeepTheirValues) {
  UserInfoModel user;
  applyUserBlock(user, json::parse(R"({"id": 5, "name": "a", "now_gold": 9, "now_plane": 2, "planes": "[2]"})"));
  // Covers each way a field can fail: id and name are absent, the gold is not a number, the plane
  // is null and the list is cut off. None may reset what the first block set.
  applyUserBlock(user, json::parse(R"({"now_gold": "many", "now_plane": null, "planes": "[2,"})"));
  EXPECT_EQ(user.getUserInfo().userId, 5);
  EXPECT_EQ(user.getUserInfo().userName, "a");
  EXPECT_EQ(user.getUserInfo().coinNum, 9);
  EXPECT_EQ(user.getCurrUserAirPlaneType(), 2);
  EXPECT_EQ(user.getCurrHaveGetAirInfo(), (std::vector<int>{2}));
}

// The name becomes part of the test's name, so it is limited to letters, digits and underscores.
struct PlanesCase {
  const char* name;
  json planes;
  std::vector<int> owned;
};

class OwnedPlanesTest : public testing::TestWithParam<PlanesCase> {};

// Every "user" block lists all owned planes, so the list is replaced, never appended to.
TEST_P(OwnedPlanesTest, PlanesListBecomesTheOwnedList) {
  UserInfoModel user;
  // Plane 9 is owned beforehand, so a list that was appended to would show it in front of the new
  // ids.
  user.setCurrUserAirPlaneInfo(json{{"planes", "[9]"}});
  user.setCurrUserAirPlaneInfo(json{{"planes", GetParam().planes}});
  EXPECT_EQ(user.getCurrHaveGetAirInfo(), GetParam().owned);
}

// An empty list and an unreadable one differ: "[]" is valid and clears plane 9, while "1,2" has no
// brackets and leaves it owned. "SameBlockTwice" must give one 9, not two.
INSTANTIATE_TEST_SUITE_P(
    TextForms, OwnedPlanesTest,
    testing::Values(PlanesCase{"Listed", "[1,2,7]", {1, 2, 7}}, PlanesCase{"EmptyArrayText", "[]", {}},
                    PlanesCase{"Blanks", " [ 1 , 3 ] ", {1, 3}}, PlanesCase{"IdsAsText", R"(["4","5"])", {4, 5}},
                    PlanesCase{"RealArray", json::array({6, "8"}), {6, 8}}, PlanesCase{"SameBlockTwice", "[9]", {9}},
                    PlanesCase{"UnreadableKeepsOwned", "1,2", {9}}),
    [](const auto& test) { return std::string(test.param.name); });
