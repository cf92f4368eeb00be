#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Sprite.h"

// One card of the result screen's rank row: face, distance, name and rank around a frame. The
// player's own card has the other frame, a smaller face and a turning ring.
class GameResultRankCell : public engine::Sprite {
 public:
  static std::shared_ptr<GameResultRankCell> create(long long userId, int faceId,
                                                    const std::optional<std::string>& nickName, double flyDistance,
                                                    int rankNum);
  const char* className() const override { return "GameResultRankCell"; }
  bool isOwnCard() const { return ownCard; }

 private:
  void init(long long userId, int faceId, const std::string& nickName, double flyDistance, int rankNum);
  void addFace(int faceId);
  void addDistance(double flyDistance);
  void addName(const std::string& nickName);
  void addRank(int rankNum);
  void addTurningRing();
  bool ownCard = false;
};
