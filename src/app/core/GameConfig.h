/*
 * Names the codes that the game passes around as plain ints, doubles and C strings. Each group is
 * a struct of static constexpr members, so no object is needed and the values can be used in
 * constant expressions. The compiler does not tell the groups apart: a number from one is accepted
 * where another is meant. taskCategory and trapProperty are aliases of tableIds types, so their
 * values are changed there.
 */
#pragma once
#include "config/TableIds.h"

// The game's enumerations. Members that share a name in two enumerations (kRankScore) are told
// apart by the enumeration they belong to.
class GameConfig {
 public:
  // Each string repeats its member's name; renaming a member alone does not change the value.
  struct saveValueType {
    static constexpr const char* kTypeBool = "kTypeBool";
    static constexpr const char* kTypeDouble = "kTypeDouble";
    static constexpr const char* kTypeFloat = "kTypeFloat";
    static constexpr const char* kTypeInteger = "kTypeInteger";
    static constexpr const char* kTypeString = "kTypeString";
  };
  // The numbers have a gap at 3. GamePause puts its overlay on kLockGround, the highest of them.
  struct appViewItemProperty {
    static constexpr int kBackGround = 1;
    static constexpr int kNavigateGround = 2;
    static constexpr int kGameGround = 4;
    static constexpr int kDialogGround = 5;
    static constexpr int kTipGround = 6;
    static constexpr int kLockGround = 7;
  };
  // These are C strings, so == between two of them compares addresses; one side has to be a
  // std::string for the text to be compared.
  struct sceneConfig {
    static constexpr const char* kSceneLogo = "kSceneLogo";
    static constexpr const char* kSceneLogin = "kSceneLogin";
    static constexpr const char* kSceneGuide = "kSceneGuide";
    static constexpr const char* kSceneGame = "kSceneGame";
  };
  struct userInfoConfig {
    static constexpr int kUserId = 1;
    static constexpr int kUserType = 2;
    static constexpr int kUserName = 3;
    static constexpr int kUsetGender = 4;
    static constexpr int kUserFaceId = 5;
    static constexpr int kUserCoinNum = 6;
  };
  struct rankProperty {
    static constexpr int kRankUserId = 1;
    static constexpr int kRankNickName = 2;
    static constexpr int kRankScore = 3;
    static constexpr int kRankNum = 4;
    static constexpr int kRankFaceId = 5;
  };
  // kRankScore is 1 here but 3 in rankProperty, so always write the struct's name with it.
  struct rankTag {
    static constexpr int kRankScore = 1;
    static constexpr int kRankGold = 2;
  };
  struct taskProperty {
    static constexpr int kTaskSortId = 1;
    static constexpr int kTaskId = 2;
    static constexpr int kTaskProcess = 3;
    static constexpr int kTaskStatus = 4;
  };
  // Shared with the server's tables.
  using taskCategory = tableIds::taskCategory;
  struct btnProperty {
    static constexpr int kBtnNoraml = 0;
    static constexpr int kBtnSelected = 1;
    static constexpr int kBtnCallback = 2;
  };
  using trapProperty = tableIds::trapProperty;
  // Fixed values. The multipliers that follow the plane are kept in AppUtil and read through
  // getSpeedProcessValues().
  struct speedProcess {
    static constexpr double kSpeedProcessOne = 1;
    static constexpr double kSpeedProcessTwo = 1.2;
    static constexpr double kSpeedProcessThree = 1.5;
    static constexpr double kSpeedProcessFour = 1.7;
    static constexpr double kSpeedProcessFive = 2;
  };
  // The real kinds run from 0 to 3, so 0 is a valid kind and a test for "no prop" must compare
  // with -1.
  struct propType {
    static constexpr int kPropUnKnown = -1;
    static constexpr int kPropSpeedUp = 0;
    static constexpr int kPropSpeedDown = 1;
    static constexpr int kPropNoEnemy = 2;
    static constexpr int kPropAdsorb = 3;
  };
  // kGiftNoget (0) and kGiftNoGet (2) differ in one letter's case and are different statuses.
  struct giftGetStatus {
    static constexpr int kGiftNoget = 0;
    static constexpr int kGiftHaveGet = 1;
    static constexpr int kGiftNoGet = 2;
  };
  // Starts at -1, so a status cannot serve directly as an array index.
  struct shopAirStatus {
    static constexpr int kSignGet = -1;
    static constexpr int kShopNoGet = 0;
    static constexpr int kShopHaveGet = 1;
    static constexpr int kShopHaveUse = 2;
  };
};
