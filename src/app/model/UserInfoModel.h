#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The player record (the slots of GameConfig::userInfoConfig, by name). Until the server's
// "user" block arrives the menus show this default player.
struct UserRecord {
  long long userId = 1;
  int userType = 0;
  std::string userName = "未登陆";
  int gender = 0;
  int faceId = 1;
  int coinNum = 0;
};

// The player's profile and planes, filled from the server's "user" block. Fields the block lacks
// or carries unreadably keep their previous values.
class UserInfoModel {
 public:
  // id, name, now_gold and icon; the face id is also stored, so the next login sends it.
  void setUserInfo(const nlohmann::json& user);
  // now_plane, and planes: the owned shop ids as the text of a JSON array (an actual array is
  // read too). The owned list becomes exactly the listed ids.
  void setCurrUserAirPlaneInfo(const nlohmann::json& user);
  // score: the best score the server knows.
  void setUserBestScore(const nlohmann::json& user);

  const UserRecord& getUserInfo() const { return userInfo; }
  int getCurrUserAirPlaneType() const { return currUserAirPlane; }
  const std::vector<int>& getCurrHaveGetAirInfo() const { return haveGetAirPlane; }
  double getUserBestScore() const { return bestGameScore; }

 private:
  UserRecord userInfo;
  int currUserAirPlane = 1;
  std::vector<int> haveGetAirPlane;
  double bestGameScore = 0;
};
