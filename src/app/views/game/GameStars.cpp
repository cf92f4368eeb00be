/*
 * Counts caught stars and flies an icon for each one to the counter. The count changes as soon as
 * the catch is reported; the icons are only for show and do not affect it. A magnet catch adds a
 * short leg to the plane's nose, and from there it goes on like an ordinary catch, either straight
 * into the curve or after some circling. The flights end in playGetGoldWav, which limits how often
 * the sound plays. Delayed callbacks use this object only while the run's layer is alive.
 */
#include "app/views/game/GameStars.h"

#include <cmath>

#include "app/Globals.h"
#include "app/core/AppUtil.h"
#include "app/core/MusicUtil.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameFlyMoneyCell.h"
#include "app/views/game/RunContext.h"
#include "engine/core/Action.h"
#include "engine/core/Clock.h"
#include "engine/core/ExactMath.h"
#include "engine/core/Random.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kFlightSeconds = 0.8f;
constexpr float kMagnetSeconds = 0.2f;
// The star counter's top-left corner, from the screen's top-left; a caught star flies to the
// spot below it, at this distance from the left edge and the top.
constexpr engine::Vec2 kCounterInset{20, 32};
constexpr engine::Vec2 kFlightEndInset{20, 100};

// The flight along the curve, then the sound and the icon's end.
void flyToCounter(GameStars& stars, engine::Node& layer, const std::shared_ptr<engine::Sprite>& icon, engine::Vec2 aim,
                  engine::Vec2 target, bool pulse) {
  AppUtil::setRandomSeed();
  auto [c1, c2] = GameStars::getStarMoveConfig(icon->getPosition(), aim);
  std::shared_ptr<engine::Action> flight =
      engine::EaseSineIn::create(engine::BezierTo::create(kFlightSeconds, c1, c2, target));
  // The pulse fills the first 0.3 of the 0.8 seconds, and the icon then flies on at scale 0.8.
  if (pulse)
    flight = engine::Spawn::create(
        {flight, engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.8f), engine::ScaleTo::create(0.2f, 0.8f)})});
  std::weak_ptr<engine::Node> weak = layer.weak();
  icon->runAction(engine::Sequence::create({flight, engine::CallFunc::create([&stars, weak] {
                                              if (weak.lock()) stars.playGetGoldWav();
                                            }),
                                            engine::RemoveSelf::create()}));
}
}  // namespace

GameStars::GameStars(const RunContext& run) : run_(run) {
  run_.events.on<RunEvent::StarCaught>([this](const RunEvent::StarCaught& e) {
    countStar();
    if (e.byMagnet)
      adsorbAllCoinAction(e.at);
    else
      createOneSingleStarIconView(planeNose());
  });
}

// Counts as a sound played now, so stars landing within the first kSoundGap stay silent.
void GameStars::initMainFactors() { prePlayGoldMusicTime = engine::Clock::now(); }

void GameStars::createStarNavigate() {
  run_.state.starNum = 0;
  auto counter = GameFlyMoneyCell::create();
  counter->setAnchorPoint({0, 1});
  counter->setPosition(kCounterInset.x, run_.state.screen.height - kCounterInset.y);
  run_.view.addChild(counter, 4);
  starNavigate = counter;
}

void GameStars::countStar() {
  // The total lives in the run state, so counting works even when no counter is on screen.
  ++run_.state.starNum;
  if (auto counter = starNavigate.lock()) counter->updatePropNum(run_.state.starNum);
}

engine::Vec2 GameStars::planeNose() const {
  auto plane = run_.state.plane.lock();
  if (!plane) return {run_.state.screen.width / 2, 0};
  // The top edge whatever the anchor: at y 300 with height 100 and anchor 0.5 this gives 350.
  // Without a plane the bottom middle of the screen serves instead.
  return {plane->getPositionX(),
          plane->getPositionY() + plane->getContentSize().height * (1 - plane->getAnchorPoint().y)};
}

void GameStars::adsorbAllCoinAction(engine::Vec2 position) {
  auto icon = engine::Sprite::create(kStarPicture);
  icon->setPosition(position);
  run_.view.addChild(icon, 0);
  // Fixed when the magnet catches the star. The second icon starts at this same point, so the
  // change of icons shows no jump even if the plane has moved on.
  const engine::Vec2 nose = planeNose();
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  icon->runAction(engine::Sequence::create({engine::MoveTo::create(kMagnetSeconds, nose),
                                            engine::CallFunc::create([this, weak, nose] {
                                              if (weak.lock()) createOneSingleStarIconView(nose);
                                            }),
                                            engine::RemoveSelf::create()}));
}

void GameStars::createOneSingleStarIconView(engine::Vec2 start) {
  auto icon = engine::Sprite::create(kStarPicture);
  icon->setPosition(start);
  run_.view.addChild(icon, 5);
  const engine::Size size = icon->getContentSize();
  const float H = run_.state.screen.height;
  const engine::Vec2 aim{kFlightEndInset.x, H - kFlightEndInset.y};
  // Half an icon right of and above the aim: with H = 1334 and a 40 by 40 icon, aim is (20, 1234)
  // and target (40, 1254).
  const engine::Vec2 target{aim.x + size.width / 2, aim.y + size.height / 2};

  AppUtil::setRandomSeed();
  auto& random = engine::Random::shared();
  // About 30 of 100 stars skip the circling.
  if (random.integer(1, 100) <= 30) {
    flyToCounter(*this, run_.view, icon, aim, target, false);
    return;
  }
  const float radius = static_cast<float>(random.integer(100, 300));
  float step = static_cast<float>(random.integer(5, 15));
  const float direction = random.integer(1, 100) > 50 ? 1 : -1;
  // The values 80 to 100 give two turns, so 21 cases in 100.
  const int turns = random.integer(1, 100) >= 80 ? 2 : 1;
  step *= direction;
  // Shared, because the angle must survive from one tick to the next while the lambda's own copies
  // are constant.
  auto angle = std::make_shared<float>(0.0f);
  // The icon owns this timer; a strong pointer in it would keep the icon alive through itself.
  std::weak_ptr<engine::Node> weakIcon = icon->weak();
  std::weak_ptr<engine::Node> weakLayer = run_.view.weak();
  icon->schedule(
      [=, this](float) {
        auto node = std::static_pointer_cast<engine::Sprite>(weakIcon.lock());
        auto layer = weakLayer.lock();
        if (!node || !layer) return;
        const float a = *angle * engine::kPi / 180;
        node->setPosition(start.x + radius * engine::exact::cos(a), start.y + radius * engine::exact::sin(a));
        // The angle is in degrees and may overshoot: a step of 7 reaches 364 after 52 steps. The
        // absolute value covers clockwise circling, where the angle is negative.
        if (std::abs(*angle) >= 360.0f * turns) {
          // Stopped before the flight, or the next tick would pull the icon back onto the circle.
          node->unschedule("circle");
          flyToCounter(*this, *layer, node, target, target, true);
          return;
        }
        *angle += step;
      },
      "circle", 1.0f / 60);
}

// Picks two control points beside the line y = k * x + c, both on the same randomly chosen side,
// so the curve bends one way. Each takes a spot on the line and shifts it along the perpendicular
// slope -1 / k. From (0, 0) to (100, 100) with t = 50, d = 100 and side 1, the spot (50, 50)
// becomes (150, -50).
std::pair<engine::Vec2, engine::Vec2> GameStars::getStarMoveConfig(engine::Vec2 from, engine::Vec2 to) {
  // A vertical or flat line has no finite slope or perpendicular: nudge it off the axis.
  float dx = to.x - from.x;
  if (std::abs(dx) < 1e-3f) dx = 1e-3f;
  float k = (to.y - from.y) / dx;
  if (std::abs(k) < 1e-3f) k = 1e-3f;
  const float c = to.y - k * to.x;
  auto& random = engine::Random::shared();
  const float side = random.integer(1, 100) < 50 ? 1 : -1;
  auto point = [&] {
    // The weight of the starting point: 90 lies near from, 10 near to.
    const int t = random.integer(10, 90);
    const int d = random.integer(100, 500);
    const float x = from.x * t / 100.0f + to.x * (100 - t) / 100.0f;
    return engine::Vec2{x + d * side, k * x + c + (-1 / k) * d * side};
  };
  const engine::Vec2 first = point();
  return {first, point()};
}

void GameStars::playGetGoldWav() {
  const double now = engine::Clock::now();
  // Stars that land close together share one sound. The time is updated only when a sound plays,
  // so a steady stream of stars cannot silence it for good.
  if (now - prePlayGoldMusicTime <= kSoundGap) return;
  musicUtil->playEffectMusic("Music/gold.wav");
  prePlayGoldMusicTime = now;
}
