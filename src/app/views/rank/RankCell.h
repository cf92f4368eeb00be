#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}  // namespace engine
struct RankRecord;

// One leaderboard row: head frame with the face, nickname, the board's value (metres on the
// score board, stars on the gold board) and the place, medals for the first three. The player's
// own row has its own background and digits.
class RankCell : public engine::Node {
 public:
  static std::shared_ptr<RankCell> create(const RankRecord& record, int rankType);
  const char* className() const override { return "RankCell"; }

  bool isOwnRow() const;
  long long getUserId() const { return userId; }
  int getRankNum() const { return rankNum; }
  const std::string& getNickName() const { return nickName; }
  const std::shared_ptr<engine::Sprite>& getBackGround() const { return backGround; }
  // The digit folder of the value: "Rank/num2/" for the own row, "Rank/num1/" for others.
  std::string valueDigits() const;

 private:
  void build(const RankRecord& record, int rankType);
  void addHead();
  void addNickName(float left);
  void addScoreValue();
  void addGoldValue();
  void addPlace();
  // Puts a picture's left edge at x, centred on the row's height.
  void placeAtLeft(const std::shared_ptr<engine::Node>& part, float x);

  long long userId = 0;
  int faceId = 0;
  std::string nickName;
  double flyDistance = 0;
  int rankNum = 0;
  int rankType = 0;
  std::shared_ptr<engine::Sprite> backGround;
};
