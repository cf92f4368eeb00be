#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/common/CommonTip.h"
#include "app/views/common/LockingScene.h"
#include "config/Base64.h"
#include "engine/ui/Label.h"
#include "support/GameHarness.h"
#include "support/LoopbackServer.h"

// The whole game, headless, pointed at a loopback server the test answers for. The game starts
// on a scene with no screens, so only the test sends requests.
class NetworkFixture : public ::testing::Test {
 protected:
  LoopbackServer server;
  std::unique_ptr<GameHarness> game;

  void SetUp() override { boot(server.url()); }
  void TearDown() override {
    game.reset();
    gameSettings() = GameSettings{};
  }
  void boot(const std::string& serverSetting) {
    gameSettings().server = serverSetting;
    handled_ = 0;
    game = std::make_unique<GameHarness>(::testing::UnitTest::GetInstance()->current_test_info()->name(), false);
    game->start({"kSceneNone"});
    // The first scene comes up 0.05 s later; until then no tap reaches the screen.
    game->step(4);
  }

  static std::string encodeAnswer(const nlohmann::json& answer) { return Base64::encode(answer.dump()); }
  void answerAll(int status, const std::string& body) {
    server.respond([=](const LoopbackServer::Seen&) { return LoopbackServer::Reply{status, body}; });
  }
  void answerAll(const nlohmann::json& answer) { answerAll(200, encodeAnswer(answer)); }

  // Steps frames until the predicate holds or five real seconds pass (answers come in real time).
  bool frameUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      game->step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Waits for the trace line of the next finished request and returns it.
  nlohmann::json awaitHttp() {
    const std::size_t before = handled_;
    if (!frameUntil([&] { return game->traceOf("http").size() > before; })) return nullptr;
    handled_ = before + 1;
    return game->traceOf("http")[before];
  }

  std::vector<std::string> tips() const {
    std::vector<std::string> out;
    for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kTipGround)->getChildren())
      if (auto tip = std::dynamic_pointer_cast<CommonTip>(child)) out.push_back(tip->getLabel()->getString());
    return out;
  }
  bool lockShown() const { return lockingScene->isShown(); }
  int count(const std::string& eventName) const {
    auto names = game->eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), eventName));
  }

 private:
  std::size_t handled_ = 0;
};
