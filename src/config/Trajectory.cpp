/*
 * Holds the course as one table of numbered segments, built anew on each call. A row pairs each
 * count with a list text, and rows share the texts through the constants below, so editing one
 * constant changes every row that names it. The texts stay unparsed here; validateConfigTables
 * later splits them and checks numbers, weights and trap ids. A count above 0 needs a list with
 * some weight, so a row that gets its first trap or pickup must replace kNone as well as the 0.
 * Rows must stay numbered from 1 without gaps, so inserting one means renumbering those after it.
 */
#include "config/Trajectory.h"

namespace {

// Shared list texts, so that every row reads as one line of the sheet.
constexpr const char* kNone = "0";
// Six equally weighted places at 20 to 80 % of the channel.
constexpr const char* kPlaces = "0.2_1_10,0.3_1_10,0.4_1_10,0.6_1_10,0.7_1_10,0.8_1_10";
// A gold entry is place_stars_weight: "0.3_10_10" is a column of 10 stars at 30 % of the channel
// with weight 10. The place must lie within 0 to 1 and the stars must be a whole number of at
// least 1. The three weights are equal, so each place holds 10 of 30. Rows 1 and 4 use this list,
// with counts of 20 and 3; every column has 10 stars, so the place drawn does not change the
// number of stars.
constexpr const char* kGoldStart = "0.3_10_10,0.7_10_10,0.5_10_10";
// Same places as kGoldStart but shorter columns: 7 stars at 30 % and 70 %, 8 in the middle. With
// equal weights that averages (7 + 7 + 8) / 3, about 7.3 stars a column, against 10 in kGoldStart.
// A row's gold therefore depends on both gold_line_num and the list it names; row 2, with a count
// of 6, comes to about 44 stars on average.
constexpr const char* kGold = "0.3_7_10,0.7_7_10,0.5_8_10";
// Moves the outer columns out to 20 % and 80 %, with 6 stars each against 8 in the middle, an
// average of about 6.7. The landing row after each gift row (15, 31, 47, 63, 79 and 95) uses this
// list with a count of 4, so a change here also alters the calm stretches after the dash.
constexpr const char* kGoldSpread = "0.2_6_10,0.5_8_10,0.8_6_10";
// A gift segment's columns stand on its base line; the dash runs up the middle.
constexpr const char* kGoldGift = "0.5_15_30,0.35_10_10,0.65_10_10";
// Wall trap entries hold five numbers, the trap id first and the weight last; validation looks at
// no others beyond requiring that they parse. Ids 6 and 7 are kSpineLeft and kSpineRight, and
// their equal weights of 10 favour neither side. Only ids 6 to 9 are accepted in obstacle_2, so a
// free trap such as 1 fails validation here even though it is a row of Obstacle.
constexpr const char* kSpikes = "6_1_1_45_10,7_1_1_45_10";
// Ids 8 and 9 are kRocketLeft and kRocketRight, again with equal weights. The fourth number is 0
// where the spikes have 45. The list first appears in row 20 with a count of 1, and the later rows
// that name it ask for 2. An entry must keep all five numbers, because parseConfigList refuses any
// other length.
constexpr const char* kCannons = "8_1_1_0_10,9_1_1_0_10";
// Mixes both kinds of wall trap in one list. The weights add up to 10 + 10 + 6 + 6 = 32, so spikes
// hold 20 of 32 (62.5 %) and cannons 12 of 32 (37.5 %), with left and right still equal. Weights
// count only relative to each other within a list: doubling all four would leave these shares as
// they are, while raising just the cannons to 10 would make it an even split.
constexpr const char* kSpikesCannons = "6_1_1_45_10,7_1_1_45_10,8_1_1_0_6,9_1_1_0_6";
// Free trap entries are only id_weight, so "1_10" is kTrapPropertyDart with weight 10. As the sole
// entry it holds the whole weight whatever the number, which just has to be above 0 for the row's
// count to pass validation. It serves the even rows from 32 to 44, with a count of 1 up to row 40
// and 2 in rows 42 and 44.
constexpr const char* kDarts = "1_10";
// Ids 4 and 5, kTrapAeroliteOne and kTrapAeroliteTwo, at equal weight. Rows 48 and 54 use them
// without darts, each with a count of 2. The lists of the obstacle column accept only ids 1, 3, 4
// and 5; a wall trap id such as 6 placed here would stop validation at the first row that names
// the list.
constexpr const char* kRocks = "4_10,5_10";
// Three equal weights, but two of the entries are aerolites, so darts hold 10 of 30 and aerolites
// 20 of 30. To make the two kinds equally likely by weight, the dart would need 20. First used in
// row 50 and last in row 64, just before the loop start, so a course that loops back to row 65
// does not reach this list again.
constexpr const char* kDartsRocks = "1_10,4_10,5_10";
// Id 3, kTrapFlyStar, on its own, used by row 66 alone with a count of 2. It is the first row to
// bring meteors; from row 68 on they come through kAllFree, where they hold 4 of 34 in weight,
// about 12 %. This trap also depends on another table: validation requires row 3 of Obstacle to
// have a meteor_time above 0.
constexpr const char* kMeteors = "3_10";
// Meteors stay the rarer pick once every free trap is in play.
constexpr const char* kAllFree = "1_10,3_4,4_10,5_10";

}  // namespace

// Course outline: 1 start straight; 2-13 spikes; 14 gift; 16-29 cannons join; 30 gift; 32-45
// darts; 46 gift; 48-61 aerolites; 62 gift; 64-77 meteors (the loop starts at 65); 78 gift;
// 80-100 every trap with the channel down to 60 %; 94 gift. Each gift row is followed by a calm,
// straight landing row, so the dash never meets a trap or a turn.
// Free traps fall due by course length, which outruns the height climbed on every leaning
// segment; so from row 33 on the channels lean only gently (a little more with every row) and
// each row's free traps still drop into its own segment through the table's first pass. The free
// traps per row grow block by block; the row just before a gift row carries none and is long, so
// that the traps before it are behind the plane when the dash takes the controls.
TrajectoryTable shippedTrajectoryTable() {
  // The rows line up like the sheet they come from.
  // clang-format off
  return TrajectoryTable("Trajectory", {
      // id, trajectory, width, gold_line_num, gold, speed_up_num, speed_up, magnet_up_num, magnet_up,
      // shield_up_num, shield_up, obstacle_num, obstacle, obstacle2_num, obstacle_2, gift_track
      {1,   "90_90_130_155", 100, 20, kGoldStart,  0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "0"},
      {2,   "60_60_30_50",   90,  6,  kGold,       1, kPlaces, 2, kPlaces, 0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {3,   "90_90_30_50",   90,  6,  kGold,       2, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {4,   "120_120_30_50", 90,  3,  kGoldStart,  2, kPlaces, 3, kPlaces, 0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {5,   "90_90_30_50",   90,  6,  kGold,       2, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {6,   "80_90_30_50",   90,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {7,   "95_105_30_50",  90,  5,  kGoldSpread, 0, kNone,   0, kNone,   1, kPlaces, 0, kNone,       3, kSpikes,        "0"},
      {8,   "90_90_35_50",   90,  6,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {9,   "70_80_30_45",   85,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {10,  "100_110_30_45", 85,  5,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {11,  "90_90_30_50",   85,  6,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {12,  "65_75_30_45",   85,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {13,  "105_115_30_45", 85,  5,  kGoldSpread, 0, kNone,   1, kPlaces, 0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {14,  "90_90_120_130", 100, 8,  kGoldGift,   0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "1"},
      {15,  "90_90_50_60",   90,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "0"},
      {16,  "80_100_30_50",  85,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {17,  "60_70_30_45",   85,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {18,  "90_90_30_50",   85,  5,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       5, kSpikes,        "0"},
      {19,  "110_120_30_45", 80,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {20,  "90_90_35_50",   80,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       1, kCannons,       "0"},
      {21,  "70_80_30_45",   80,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {22,  "95_110_30_45",  80,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       2, kSpikesCannons, "0"},
      {23,  "80_95_30_50",   80,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       2, kCannons,       "0"},
      {24,  "60_75_30_45",   80,  4,  kGoldSpread, 0, kNone,   0, kNone,   1, kPlaces, 0, kNone,       4, kSpikes,        "0"},
      {25,  "90_90_30_50",   80,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {26,  "105_120_30_45", 80,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {27,  "85_95_30_50",   80,  5,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       2, kCannons,       "0"},
      {28,  "65_80_30_45",   80,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {29,  "100_115_30_45", 80,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {30,  "90_90_120_130", 100, 8,  kGoldGift,   0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "1"},
      {31,  "90_90_50_60",   90,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "0"},
      {32,  "85_95_30_50",   80,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   1, kDarts,      2, kSpikes,        "0"},
      {33,  "81_86_30_45",   80,  4,  kGoldSpread, 1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {34,  "90_90_30_50",   80,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   1, kDarts,      3, kSpikes,        "0"},
      {35,  "96_101_30_45",  75,  4,  kGold,       0, kNone,   1, kPlaces, 0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {36,  "87_93_30_50",   75,  5,  kGoldSpread, 1, kPlaces, 0, kNone,   0, kNone,   1, kDarts,      2, kCannons,       "0"},
      {37,  "79_84_30_45",   75,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {38,  "90_95_30_50",   75,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   1, kDarts,      2, kSpikes,        "0"},
      {39,  "96_101_30_45",  75,  4,  kGoldSpread, 1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {40,  "85_90_30_50",   75,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   1, kDarts,      3, kSpikesCannons, "0"},
      {41,  "79_84_30_45",   75,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {42,  "90_90_30_50",   75,  5,  kGoldSpread, 1, kPlaces, 0, kNone,   0, kNone,   2, kDarts,      2, kCannons,       "0"},
      {43,  "95_101_30_45",  75,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikesCannons, "0"},
      {44,  "87_93_30_50",   75,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kDarts,      3, kSpikes,        "0"},
      {45,  "80_85_40_55",   75,  4,  kGoldSpread, 1, kPlaces, 0, kNone,   1, kPlaces, 0, kNone,       3, kSpikesCannons, "0"},
      {46,  "90_90_120_130", 95,  8,  kGoldGift,   0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "1"},
      {47,  "90_90_50_60",   85,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "0"},
      {48,  "88_92_30_50",   75,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kRocks,      2, kSpikes,        "0"},
      {49,  "98_103_30_45",  75,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {50,  "90_90_30_50",   70,  5,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   2, kDartsRocks, 2, kSpikes,        "0"},
      {51,  "80_85_30_45",   70,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {52,  "88_93_30_50",   70,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   2, kDartsRocks, 2, kCannons,       "0"},
      {53,  "97_102_30_45",  70,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {54,  "85_90_30_50",   70,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kRocks,      3, kSpikesCannons, "0"},
      {55,  "76_81_30_45",   70,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {56,  "90_95_30_50",   70,  5,  kGoldSpread, 0, kNone,   1, kPlaces, 0, kNone,   2, kDartsRocks, 2, kSpikesCannons, "0"},
      {57,  "99_104_30_45",  70,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {58,  "86_92_30_50",   70,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   2, kDartsRocks, 3, kSpikes,        "0"},
      {59,  "77_83_30_45",   70,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {60,  "90_90_30_50",   70,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kDartsRocks, 2, kCannons,       "0"},
      {61,  "97_103_40_55",  70,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikesCannons, "0"},
      {62,  "90_90_120_130", 90,  8,  kGoldGift,   0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "1"},
      {63,  "90_90_50_60",   80,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "0"},
      {64,  "88_92_30_50",   70,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   2, kDartsRocks, 3, kSpikesCannons, "0"},
      {65,  "73_79_30_45",   70,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {66,  "90_90_30_50",   70,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kMeteors,    2, kSpikes,        "0"},
      {67,  "101_107_30_45", 70,  4,  kGold,       0, kNone,   0, kNone,   1, kPlaces, 0, kNone,       3, kSpikesCannons, "0"},
      {68,  "86_94_30_50",   65,  5,  kGoldSpread, 1, kPlaces, 0, kNone,   0, kNone,   2, kAllFree,    2, kCannons,       "0"},
      {69,  "77_82_30_45",   65,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {70,  "90_96_30_50",   65,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kAllFree,    3, kSpikesCannons, "0"},
      {71,  "98_103_30_45",  65,  4,  kGoldSpread, 1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {72,  "84_90_30_50",   65,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   3, kAllFree,    2, kSpikesCannons, "0"},
      {73,  "74_80_30_45",   65,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {74,  "90_90_30_50",   65,  5,  kGoldSpread, 1, kPlaces, 0, kNone,   0, kNone,   3, kAllFree,    3, kSpikes,        "0"},
      {75,  "100_106_30_45", 65,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {76,  "86_92_30_50",   65,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kAllFree,    2, kCannons,       "0"},
      {77,  "78_84_40_55",   65,  4,  kGoldSpread, 1, kPlaces, 1, kPlaces, 0, kNone,   0, kNone,       4, kSpikesCannons, "0"},
      {78,  "90_90_120_130", 85,  8,  kGoldGift,   0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "1"},
      {79,  "90_90_50_60",   75,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "0"},
      {80,  "88_92_30_50",   65,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   3, kAllFree,    3, kSpikesCannons, "0"},
      {81,  "76_82_30_45",   65,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       3, kSpikes,        "0"},
      {82,  "90_96_30_50",   60,  5,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   3, kAllFree,    2, kSpikesCannons, "0"},
      {83,  "100_106_30_45", 60,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {84,  "86_92_30_50",   60,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   3, kAllFree,    3, kSpikes,        "0"},
      {85,  "73_80_30_45",   60,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {86,  "90_90_30_50",   60,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   3, kAllFree,    2, kCannons,       "0"},
      {87,  "98_105_30_45",  60,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {88,  "84_90_30_50",   60,  5,  kGoldSpread, 0, kNone,   0, kNone,   1, kPlaces, 3, kAllFree,    3, kSpikesCannons, "0"},
      {89,  "75_81_30_45",   60,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {90,  "90_96_30_50",   60,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   3, kAllFree,    3, kSpikes,        "0"},
      {91,  "101_107_30_45", 60,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       3, kSpikesCannons, "0"},
      {92,  "86_94_30_50",   60,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   2, kAllFree,    3, kSpikesCannons, "0"},
      {93,  "77_83_40_55",   60,  4,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   0, kNone,       4, kSpikes,        "0"},
      {94,  "90_90_120_130", 80,  8,  kGoldGift,   0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "1"},
      {95,  "90_90_50_60",   70,  4,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   0, kNone,       0, kNone,          "0"},
      {96,  "88_92_30_50",   60,  5,  kGold,       0, kNone,   0, kNone,   0, kNone,   3, kAllFree,    3, kSpikesCannons, "0"},
      {97,  "72_79_30_45",   60,  4,  kGoldSpread, 0, kNone,   1, kPlaces, 0, kNone,   0, kNone,       4, kSpikesCannons, "0"},
      {98,  "90_97_30_50",   60,  5,  kGold,       1, kPlaces, 0, kNone,   0, kNone,   3, kAllFree,    3, kSpikes,        "0"},
      {99,  "101_108_30_45", 60,  4,  kGold,       0, kNone,   0, kNone,   0, kNone,   0, kNone,       4, kSpikesCannons, "0"},
      {100, "86_92_30_50",   60,  5,  kGoldSpread, 0, kNone,   0, kNone,   0, kNone,   3, kAllFree,    3, kSpikesCannons, "0"},
  });
  // clang-format on
}
