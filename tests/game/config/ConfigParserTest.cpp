/*
 * Pins down how config text becomes numbers, keyed records, shares and finally drawn keys. The
 * tests follow that path: parseDecimal and parseConfigNumbers read the numbers, the AppUtil list
 * readers build maps from them, getSpecificCountInfo turns weights into shares, and
 * getCorrectInfoByRandom turns draws from 0 to 100 into keys. CommaLocale changes the numeric
 * locale of the whole process, and sometimes its environment, so it must go out of scope before
 * other tests run. The last two tests cover the container helpers and picture lookups, which stand
 * apart from the parsing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AppUtil.h"
#include "config/ConfigError.h"
#include "config/ConfigList.h"

namespace {

// The C library's numbers in a locale whose decimal point is "," for the life of the object, as on
// a German desktop: de_DE, compiled into a folder of its own with localedef where the system
// has none. Restored afterwards.
class CommaLocale {
 public:
  // A null locale only queries the current name. It is copied into a string because later
  // setlocale calls may overwrite the storage the returned pointer refers to.
  CommaLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
    // When the system has the locale, folder_ stays empty, which tells the destructor that there
    // is no folder or LOCPATH to undo.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
    // The process id keeps test processes running side by side from sharing, and deleting, one
    // another's folder.
    folder_ = std::filesystem::temp_directory_path() / ("updraft-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const std::string make = "localedef -c -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' 2>/dev/null";
    // Leaves the old locale in force, so active() reports false. folder_ is already set, so the
    // destructor still removes the directory.
    if (std::system(make.c_str()) != 0) return;
    // Has to come before the second setlocale, which finds the freshly compiled locale only
    // through this path.
    setenv("LOCPATH", folder_.c_str(), 1);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, previous_.c_str());
    if (folder_.empty()) return;
    unsetenv("LOCPATH");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Asks the C library for its present decimal point instead of remembering which setlocale
  // worked, so one test covers every way out of the constructor.
  bool active() const { return std::string(std::localeconv()->decimal_point) == ","; }

 private:
  std::string previous_;
  std::filesystem::path folder_;
};

// The tables' and the server's decimal texts: a number only when the whole text is one, read with
// "." whatever the locale (a German desktop once read "1.5" as 1 and the rest as garbage).
TEST(ParseDecimal, WholeDecimalTextsOnlyAndTheSameInACommaLocale) {
  // An empty value means that the text must be refused.
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // The small numbers mark the edge of the range: 1e-310 is below the normal doubles but still
  // representable as a subnormal, so it is read, while 1e-400 would collapse to zero and is
  // refused just as the overflowing 1e999 is.
  const Case cases[] = {
      {"2.5", 2.5},
      {"-0.125", -0.125},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1.5E-2", 0.015},
      {"00012", 12},
      {"1e-310", 1e-310},
      {"", std::nullopt},
      {"+1", std::nullopt},
      {"2,5", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e999", std::nullopt},
      {"1e-400", std::nullopt},
  };
  // Runs the same cases under each locale; the label in the failure text tells which pass broke.
  auto readAll = [&](const char* where) {
    for (const Case& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << "\"" << c.text << "\" " << where;
    EXPECT_EQ(parseConfigNumbers("1.2_1.5_0.75"), (ConfigEntry{1.2, 1.5, 0.75})) << where;
  };
  readAll("in the C locale");
  CommaLocale comma;
  // The skip returns from the test body, yet comma is still destroyed and the locale put back. The
  // pass in the C locale has been checked by then.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma here (localedef and the locales package)";
  // Proves the premise of the second pass: strtod has to stop at the point and give 1, or the pass
  // would show nothing about independence from the locale.
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the C library itself now stops at the point";
  readAll("in a comma locale");
}

TEST(GoldConfigInfo, ParsesByScaleAndKeepsTheLastOfEqualScales) {
  auto gold = AppUtil::getGoldConfigInfo("0.3_10_10,0.7_10_10,0.5_10_10");
  ASSERT_EQ(gold.size(), 3u);
  for (double scale : {0.3, 0.5, 0.7}) {
    // Asserted before the lookups below, because operator[] on a map would quietly insert a
    // default record for a missing scale.
    ASSERT_TRUE(gold.count(scale)) << scale;
    EXPECT_EQ(gold[scale].scale, scale);
    EXPECT_EQ(gold[scale].starNum, 10);
    EXPECT_EQ(gold[scale].starWeight, 10);
  }
  // Iteration runs in ascending scale, whatever the text's order.
  EXPECT_EQ(gold.begin()->first, 0.3);

  // "0.3" and "0.30" read as the same double and so share a key. The later record replaces the
  // earlier one whole: 7 and 10 give way to 9 and 40, and two entries remain of three.
  auto collapsed = AppUtil::getGoldConfigInfo("0.3_7_10,0.30_9_40,0.5_8_10");
  ASSERT_EQ(collapsed.size(), 2u);
  EXPECT_EQ(collapsed[0.3].starNum, 9);
  EXPECT_EQ(collapsed[0.3].starWeight, 40);
}

TEST(UpFloorTrap, ParsesFiveNumbersByTrapIdAndKeepsTheLastOfEqualIds) {
  // The numbers of a record are id, width scale, height scale, angle and weight, in that order. Id
  // 6 appears twice, and its second record wins with width 2 and weight 20.
  auto traps = AppUtil::getUpFloorTrap("6_1_1_45_10,7_1.2_0.8_30_5,6_2_1_45_20");
  ASSERT_EQ(traps.size(), 2u);
  EXPECT_EQ(traps[6].upFloorTrapId, 6);
  EXPECT_EQ(traps[6].upFloorWidthScale, 2);
  EXPECT_EQ(traps[6].upFloorCountWeight, 20);
  const UpFloorTrapInfo& right = traps[7];
  EXPECT_EQ(right.upFloorWidthScale, 1.2);
  EXPECT_EQ(right.upFloorHeightScale, 0.8);
  EXPECT_EQ(right.upFloorAngle, 30);
  EXPECT_EQ(right.upFloorCountWeight, 5);
}

TEST(ConfigInfo, PairsAndShares) {
  EXPECT_EQ(AppUtil::getConfigInfo("1001_100"), (std::map<int, double>{{1001, 100}}));
  EXPECT_EQ(AppUtil::getConfigInfo("1_10,1_30,4_10"), (std::map<int, double>{{1, 30}, {4, 10}}));
  // Each share is the weight over the total: 10 + 10 + 20 = 40, so 10 becomes 0.25 and 20 becomes
  // 0.5. Quarters and halves are exact in binary, which lets the maps be compared with plain
  // equality.
  EXPECT_EQ(AppUtil::getSpecificInfo("1_10,4_10,5_20"), (std::map<int, double>{{1, 0.25}, {4, 0.25}, {5, 0.5}}));
  EXPECT_EQ(AppUtil::getSpecificCountInfo(std::map<int, double>{{3, 10}, {8, 10}, {9, 20}}),
            (std::map<int, double>{{3, 0.25}, {8, 0.25}, {9, 0.5}}));
  // Weights from the records themselves.
  EXPECT_EQ(AppUtil::getSpecificCountInfo(AppUtil::getGoldConfigInfo("0.2_1_30,0.8_1_10")),
            (std::map<double, double>{{0.2, 0.75}, {0.8, 0.25}}));
  // The weight is the fifth number here, so 1 and 3 give 1/4 and 3/4.
  EXPECT_EQ(AppUtil::getSpecificCountInfo(AppUtil::getUpFloorTrap("8_1_1_0_1,9_1_1_0_3")),
            (std::map<int, double>{{8, 0.25}, {9, 0.75}}));
  // Nothing to share out: no entry gets a share rather than a division by zero.
  EXPECT_EQ(AppUtil::getSpecificInfo("1_0,4_0"), (std::map<int, double>{{1, 0}, {4, 0}}));
}

TEST(ConfigLists, NoneAndBrokenTexts) {
  EXPECT_TRUE(AppUtil::getGoldConfigInfo("0").empty());
  EXPECT_TRUE(AppUtil::getUpFloorTrap("0").empty());
  EXPECT_TRUE(AppUtil::getConfigInfo("").empty());
  // Every broken text is a table error naming the text, never a half-parsed record.
  for (const char* broken : {"0.3_10", "0.3_10_10,", "0.3_x_10", "0.3_10_10,,0.5_1_1", "0.3_10.5_10", "_1_1"}) {
    // The texts break in different ways: a number too few, a trailing comma, a word for a number,
    // an empty entry, a fractional count and a missing first number. EXPECT_THROW would not do,
    // since the message is examined too.
    try {
      AppUtil::getGoldConfigInfo(broken);
      ADD_FAILURE() << "accepted " << broken;
    } catch (const ConfigInvalid& e) {
      EXPECT_NE(std::string(e.what()).find(broken), std::string::npos) << e.what();
    }
  }
  // A trap id keys an integer map, so a fractional id is refused, not rounded.
  EXPECT_THROW(AppUtil::getUpFloorTrap("6.5_1_1_45_10"), ConfigInvalid);
}

TEST(WeightedChoice, TwoEqualWeightsSplitTheHundredAndOneDrawsFiftyOneToFifty) {
  auto shares = AppUtil::getSpecificCountInfo(AppUtil::getUpFloorTrap("6_1_1_45_10,7_1_1_45_10"));
  std::vector<int> all;
  // Draws include both 0 and 100, which makes 101 values and explains why equal halves cannot come
  // out even.
  for (int d = 0; d <= 100; ++d) all.push_back(d);
  auto chosen = AppUtil::getCorrectInfoByRandom(shares, all);
  ASSERT_EQ(chosen.size(), 101u);
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), 6), 51);
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), 7), 50);
  // The lower key owns the boundary draw 50, the higher one starts at 51.
  EXPECT_EQ(chosen[50], 6);
  EXPECT_EQ(chosen[51], 7);
}

TEST(WeightedChoice, WalksKeysInAscendingOrderAndRepeatsThePreviousChoiceOnAMiss) {
  // In "short shares", 0.3 and 0.3 cover draws up to 30 and up to 60. Draw 10 picks 8, 90 misses
  // and repeats 8, 40 picks 9, and 95 misses and repeats 9.
  struct Case {
    const char* name;
    std::map<int, double> shares;
    std::vector<int> draws;
    std::vector<int> chosen;
  };
  const Case cases[] = {
      {"quarters", {{1, 0.25}, {4, 0.25}, {5, 0.5}}, {0, 25, 26, 50, 51, 100}, {1, 1, 4, 4, 5, 5}},
      {"one entry takes all", {{3, 1.0}}, {0, 57, 100}, {3, 3, 3}},
      // Shares that fall short of 1 leave the top draws to the previous choice.
      {"short shares", {{8, 0.3}, {9, 0.3}}, {10, 90, 40, 95}, {8, 8, 9, 9}},
      {"a miss first gives 0", {{8, 0.3}}, {99, 10}, {0, 8}},
      {"no entries", {}, {5, 50}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(AppUtil::getCorrectInfoByRandom(c.shares, c.draws), c.chosen) << c.name;

  // Scales are keys too: a star column's place.
  auto places = AppUtil::getSpecificCountInfo(AppUtil::getGoldConfigInfo("0.7_1_10,0.3_1_10"));
  // The text lists 0.7 first, but the map orders its keys, so draw 0 lands on 0.3 and draw 100 on
  // 0.7.
  EXPECT_EQ(AppUtil::getCorrectInfoByRandom(places, {0, 100}), (std::vector<double>{0.3, 0.7}));
}

TEST(AppUtilMaps, MapsAndVectors) {
  const std::map<int, std::string> faces{{2, "b"}, {1, "a"}, {4, "d"}};
  const std::map<int, std::string> none;
  const std::vector<int> list{7, 3, 9};
  const std::vector<int> empty;

  EXPECT_EQ(AppUtil::getCurrTableLength(faces), 3u);
  EXPECT_EQ(AppUtil::getCurrTableLength(empty), 0u);

  EXPECT_EQ(AppUtil::jugdeKeyInTable(faces, 4), "d");
  EXPECT_FALSE(AppUtil::jugdeKeyInTable(faces, 3));
  EXPECT_FALSE(AppUtil::jugdeKeyInTable(none, 1));
  // For a vector the key is a zero-based index: 2 reaches the last of three elements, and 3 is
  // past the end and gives an empty result.
  EXPECT_EQ(AppUtil::jugdeKeyInTable(list, 2), 9);
  EXPECT_FALSE(AppUtil::jugdeKeyInTable(list, 3));

  EXPECT_TRUE(AppUtil::judgeValueInTable(faces, "b"));
  EXPECT_FALSE(AppUtil::judgeValueInTable(faces, "c"));
  EXPECT_TRUE(AppUtil::judgeValueInTable(list, 3));
  EXPECT_FALSE(AppUtil::judgeValueInTable(empty, 3));

  // First and last follow key order in a map, so key 1 comes first although 2 was listed before
  // it. A map yields the key with its value, a vector just the element.
  EXPECT_EQ(AppUtil::getFirstCellOfTable(faces)->second, "a");
  EXPECT_EQ(AppUtil::getLastCellOfTable(faces)->first, 4);
  EXPECT_EQ(AppUtil::getFirstCellOfTable(list), 7);
  EXPECT_EQ(AppUtil::getLastCellOfTable(list), 9);
  EXPECT_FALSE(AppUtil::getFirstCellOfTable(none));
  EXPECT_FALSE(AppUtil::getLastCellOfTable(empty));
}

TEST(AppUtilPictures, PropAndShopButtonsWithEmptyNamesOutsideTheEnumerations) {
  EXPECT_EQ(AppUtil::getPropResByType(0), "Prop/icon_jiasu.png");
  EXPECT_EQ(AppUtil::getPropResByType(2), "Prop/icon_hudun1.png");
  EXPECT_EQ(AppUtil::getPropResByType(3), "Prop/icon_citie.png");
  EXPECT_EQ(AppUtil::getPropResByType(1), "");  // speed-down has no pickup
  EXPECT_EQ(AppUtil::getPropResByType(-1), "");
  // Status -1 is a valid value with a picture of its own; the range ends at -2 below and 3 above.
  EXPECT_EQ(AppUtil::getAirPlaneResByStatus(-1), "Sign/btn_get.png");
  EXPECT_EQ(AppUtil::getAirPlaneResByStatus(0), "Shop/btn_buy.png");
  EXPECT_EQ(AppUtil::getAirPlaneResByStatus(1), "Shop/btn_use.png");
  EXPECT_EQ(AppUtil::getAirPlaneResByStatus(2), "Shop/btn_using.png");
  EXPECT_EQ(AppUtil::getAirPlaneResByStatus(3), "");
  EXPECT_EQ(AppUtil::getAirPlaneResByStatus(-2), "");
}

}  // namespace
