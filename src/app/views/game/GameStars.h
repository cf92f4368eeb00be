#pragma once
#include <memory>
#include <utility>

#include "app/views/game/RunContext.h"
#include "engine/core/Geometry.h"

class GameFlyMoneyCell;

// The run's stars: the counter at the top left, the flights of collected stars to it (some
// circling first) and the star sound, never more often than every 0.2 s. Counts what the
// contacts catch.
class GameStars {
 public:
  static constexpr const char* kStarPicture = "Shop/icon_star.png";
  static constexpr double kSoundGap = 0.2;

  explicit GameStars(const RunContext& run);

  // The star sound may play at once.
  void initMainFactors();
  void createStarNavigate();
  // One more star: counted and shown at once, before any flight.
  void countStar();
  void createOneSingleStarIconView(engine::Vec2 start);
  // A star caught by the magnet first flies to the plane's nose.
  void adsorbAllCoinAction(engine::Vec2 position);
  static std::pair<engine::Vec2, engine::Vec2> getStarMoveConfig(engine::Vec2 from, engine::Vec2 to);
  void playGetGoldWav();
  engine::Vec2 planeNose() const;

  std::weak_ptr<GameFlyMoneyCell> starNavigate;

 private:
  RunContext run_;
  double prePlayGoldMusicTime = 0;  // when the star sound last played
};
