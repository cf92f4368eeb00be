#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "engine/core/Node.h"
#include "game/network/NetworkFixture.h"
#include "support/NodeProbe.h"

// The whole game against a loopback server that answers what the test says; dialogs are opened
// by the requests a player's taps send and checked by what they show.
class DialogFixture : public NetworkFixture {
 protected:
  void answerWith(const nlohmann::json& data) { answerAll(nlohmann::json{{"code", 0}, {"data", data}}); }

  // Runs a request and returns its trace line once it is answered.
  template <class Send>
  nlohmann::json request(Send&& send) {
    send();
    auto line = awaitHttp();
    EXPECT_FALSE(line.is_null()) << "the request never finished";
    return line;
  }

  // Whether the taps or events of `act` leave the server unasked: no lock goes up, and nothing
  // reaches the server within a tenth of a second of frames.
  template <class Act>
  bool sendsNothing(Act&& act) {
    const auto before = server.seen().size();
    act();
    const bool locked = lockShown();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until) {
      game->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !locked && server.seen().size() == before;
  }

  // A player's tap on the middle of the node.
  void tapNode(const std::shared_ptr<engine::Node>& node) {
    ASSERT_TRUE(node);
    nodeProbe::tap(*game, *node);
  }
  // Taps, then waits for the request the tap sends.
  nlohmann::json tapAndAwait(const std::shared_ptr<engine::Node>& node) {
    return request([&] { tapNode(node); });
  }

  static std::vector<std::string> pictures(const engine::Node& node) { return nodeProbe::pictures(node); }
  static bool shows(const engine::Node& node, const std::string& picture) { return nodeProbe::shows(node, picture); }

  template <class M>
  std::shared_ptr<M> mediator(const std::string& name) const {
    return std::dynamic_pointer_cast<M>(appView->getMediator(name));
  }
  std::size_t dialogsShown() const {
    return appView->getBand(GameConfig::appViewItemProperty::kDialogGround)->getChildren().size();
  }
  std::vector<std::string> soundsPlayed() const {
    std::vector<std::string> out;
    for (auto& line : game->traceOf("sound"))
      if (line.value("op", "") == "play") out.push_back(line.value("path", ""));
    return out;
  }
};
