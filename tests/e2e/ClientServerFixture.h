/*
 * Runs the game and its server in one process and lets a test wait for a counted number of
 * answers. A test sends requests, then finish() steps frames until the http trace has grown by
 * that many lines. The count in seen_ carries over from call to call, so a request left unwaited
 * shows up in the next one.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/views/common/LockingScene.h"
#include "support/GameHarness.h"

// The game with its own server in-process, as a player gets it out of the box.
class ClientServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameSettings().server = "embedded";
    game = std::make_unique<GameHarness>("client-server", false);
    game->start({"kSceneNone"});
  }
  void TearDown() override {
    // The game goes first, while the settings it was started with still stand.
    game.reset();
    gameSettings() = GameSettings{};
  }
  // Steps frames until `requests` more requests have finished (answers come in real time).
  std::vector<nlohmann::json> finish(std::size_t requests) {
    const std::size_t target = seen_ + requests;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (game->traceOf("http").size() < target && std::chrono::steady_clock::now() < deadline) {
      game->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto lines = game->traceOf("http");
    std::vector<nlohmann::json> out(lines.begin() + static_cast<long>(std::min(seen_, lines.size())), lines.end());
    seen_ = lines.size();
    // Fails on too few answers after the ten seconds, and also when more came in than were asked
    // for.
    EXPECT_EQ(out.size(), requests);
    return out;
  }
  int events(const std::string& name) const {
    auto names = game->eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  bool locked() const { return lockingScene->isShown(); }

  std::unique_ptr<GameHarness> game;

 private:
  std::size_t seen_ = 0;
};
