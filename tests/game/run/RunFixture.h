#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/Globals.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/RunTestView.h"
#include "engine/platform/Accelerometer.h"
#include "support/GameHarness.h"

// A game booted straight into a run on the given platform.
class RunFixture : public ::testing::Test {
 protected:
  explicit RunFixture(engine::TargetPlatform platform = engine::TargetPlatform::Desktop) {
    engine::setTargetPlatform(platform);
    harness.start({"kSceneGame"});
    harness.step(4);  // the scene comes up 0.05 s after it was asked for
  }
  ~RunFixture() override { engine::Accelerometer::reset(); }

  std::shared_ptr<GameLayer> layer() const {
    auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
    return mediator ? mediator->getGameLayer() : nullptr;
  }
  std::shared_ptr<GameAirPlane> plane() const { return layer()->state().plane.lock(); }

  GameHarness harness{"run", false};
};
