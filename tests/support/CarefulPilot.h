#pragma once
// A careful pilot that sees what a player sees: the channel's walls and the traps on the screen
// and one screen above it, nothing further and nothing hidden. Every frame it tries the headings
// a tilt can ask for, flies each straight ahead in its mind (turning at the plane's own rate),
// and tilts for the one that stays clear of walls and traps longest, the channel's middle ahead
// breaking ties. The fairness figures fly it: what kills it is what no player could dodge.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrajectory.h"
#include "app/views/game/GameTrap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/DesktopTilt.h"

class CarefulPilot {
 public:
  static constexpr double kLookSeconds = 1.2;
  static constexpr double kFullTurn = 50;  // degrees a full tilt asks for
  static constexpr float kMargin = 25;     // kept from walls and traps besides the plane's half width

  // The tilt for this frame, -1 (full left) to 1 (full right).
  double tilt(const GameLayer& layer) const {
    auto plane = layer.state().plane.lock();
    if (!plane) return 0;
    const engine::Vec2 at = plane->getPosition();
    const float H = layer.getScreenHeight();
    const float half = plane->getContentSize().width / 2 + kMargin;
    std::vector<engine::Rect> traps;
    for (const auto& child : layer.getChildren()) {
      const int tag = child->getTag();
      const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
      if (meteor || std::dynamic_pointer_cast<GameTrap>(child) || std::dynamic_pointer_cast<GameTrajectory>(child))
        collectTrapBoxes(*child, traps);
    }
    // What a player sees: the screen and one screen above it.
    traps.erase(std::remove_if(traps.begin(), traps.end(), [&](const engine::Rect& r) { return r.minY() > 2 * H; }),
                traps.end());
    const double speed = layer.state().moveSpeed;
    const double rate = 2 * kFullTurn / kTurnSeconds / 60;  // degrees per tick
    double bestHeading = 0, bestScore = -std::numeric_limits<double>::infinity();
    for (double heading = -kFullTurn; heading <= kFullTurn + 1e-9; heading += 10) {
      double rotation = plane->getRotation();
      engine::Vec2 p = at;
      const int ticks = static_cast<int>(kLookSeconds * 60);
      int clearTicks = ticks;
      float offMiddle = 0;
      for (int n = 1; n <= ticks; ++n) {
        rotation += std::clamp(heading - rotation, -rate, rate);
        const double r = rotation * M_PI / 180;
        p = p + engine::Vec2{static_cast<float>(speed * std::sin(r)), static_cast<float>(speed * std::cos(r))};
        if (p.y > 2 * H) break;  // beyond what can be seen
        const auto channel = GameCourse::channelAt(layer.world(), layer.state(), p.y);
        bool hit = channel && (p.x < channel->left + GameCourse::kWallWidth / 2 + half ||
                               p.x > channel->right - GameCourse::kWallWidth / 2 - half);
        for (const engine::Rect& box : traps)
          hit = hit || (p.x > box.minX() - half && p.x < box.maxX() + half && p.y > box.minY() - half &&
                        p.y < box.maxY() + half);
        if (hit) {
          clearTicks = n - 1;
          break;
        }
        if (channel) offMiddle = std::abs(p.x - channel->middle());
      }
      // Clear for longest first; then near the middle; then the least turn.
      const double score = clearTicks * 1000.0 - offMiddle - std::abs(heading - plane->getRotation()) * 0.5;
      if (score > bestScore) bestScore = score, bestHeading = heading;
    }
    return bestHeading / kFullTurn;
  }

 private:
  // The default plane's swing across the whole range, the slowest there is.
  static constexpr double kTurnSeconds = 0.9;
  static void collectTrapBoxes(const engine::Node& node, std::vector<engine::Rect>& out) {
    const int tag = node.getTag();
    const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
    if (node.getPhysicsBody() && node.isVisible() && (tag == -1 || meteor)) out.push_back(node.getWorldBoundingBox());
    for (const auto& child : node.getChildren()) collectTrapBoxes(*child, out);
  }
};

// One course flown by the careful pilot until the plane is destroyed or the time is up, and how
// the flight ended.
struct CarefulFlight {
  double seconds = 0;  // flown when it ended
  bool destroyed = false;
  bool inDash = false;      // destroyed while a gift dash held the controls
  double sinceBounce = -1;  // seconds between the controls coming back from a bounce and the end
  int bounces = 0;

  // `step` runs one frame; `layer` finds the run.
  static CarefulFlight fly(const std::function<void()>& step, const std::function<std::shared_ptr<GameLayer>()>& layer,
                           double limit) {
    CarefulFlight f;
    CarefulPilot pilot;
    double lastBounceEnd = -1;
    bool bouncing = false;
    for (int frame = 0; frame < limit * 60; ++frame) {
      auto l = layer();
      if (!l) {
        step();
        continue;
      }
      engine::Accelerometer::push(engine::DesktopTilt::sampleFor(pilot.tilt(*l), engine::getTargetPlatform()));
      const bool heldBefore = l->controlsHeld();
      step();
      const double now = (frame + 1) / 60.0;
      if (bouncing && !l->state().bouncing) lastBounceEnd = now;
      if (!bouncing && l->state().bouncing) ++f.bounces;
      bouncing = l->state().bouncing;
      if (l->state().planeDestroyed) {
        f.destroyed = true;
        f.inDash = heldBefore || l->controlsHeld();
        f.sinceBounce = lastBounceEnd < 0 ? -1 : now - lastBounceEnd;
        f.seconds = now;
        return f;
      }
    }
    f.seconds = limit;
    return f;
  }
};
