#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"
#include "app/core/GameConfig.h"
#include "app/mediator/GameMediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/AppView.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameReliverLayer.h"
#include "app/views/game/GameResultLayer.h"
#include "app/views/game/RunTestView.h"
#include "engine/ui/Menu.h"
#include "support/GameHarness.h"

// A run on a phone, whose native side records the ad calls and answers only when the test says
// so (through the native callbacks). No server: the commit goes out and fails, which is all these
// tests need to count it.
class RunEndTest : public ::testing::Test {
 protected:
  RunEndTest() {
    gameSettings().server = "none";
    engine::setTargetPlatform(engine::TargetPlatform::Android);
    harness.start({"kSceneGame"});
    // As after a login: the outbox sends (and, with no server, keeps trying).
    appModel->getGameInfoModel()->setGameToken("token");
    harness.step(4);
  }
  ~RunEndTest() override { gameSettings() = GameSettings{}; }

  std::shared_ptr<GameMediator> mediator() const {
    return std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
  }
  std::shared_ptr<GameLayer> layer() const { return mediator()->getGameLayer(); }
  std::shared_ptr<GameReliverLayer> reliver() const { return mediator()->getGameReliverLayer(); }
  std::shared_ptr<GameResultLayer> result() const { return mediator()->getGameResultLayer(); }
  GameInfoModel& info() const { return *appModel->getGameInfoModel(); }

  void setReliveCounter(int n) {
    info().clearCurrVideoReliverCount();
    for (int i = 0; i < n; ++i) info().addCurrVideoReliverCount();
  }
  // The plane crashes and the 1 s pause passes.
  void crash() {
    RunTestView(*layer()).death().destroy();
    harness.advance(1.05);
  }
  void dispatch(const char* event) { eventDispatcher->dispatchCustomEvent(event); }

  int count(const std::string& kind, const std::string& field, const std::string& value) const {
    auto lines = harness.traceOf(kind);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& r) { return r.value(field, "") == value; }));
  }
  int nativeCalls(const std::string& call) const { return count("native", "call", call); }
  int events(const std::string& name) const { return count("event", "name", name); }
  int videoRequests() const { return nativeCalls("DUVideo.playVideoAd"); }
  int interstitialRequests() const { return nativeCalls("InterstitialVideo.playInterstitialVideo"); }
  // Run results released to the outbox to go out (each once, however often it is then tried).
  int commits() {
    harness.step();
    int released = 0;
    for (const auto& line : harness.traceOf("outbox"))
      if (!line["put"]["held"].get<bool>() && line["put"]["task"] == 0) ++released;
    return released;
  }
  bool planeFlying() const { return !layer()->state().planeDestroyed; }

  GameHarness harness{"run-end", false};
};
