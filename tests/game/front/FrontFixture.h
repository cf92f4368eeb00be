#pragma once
#include <string>
#include <vector>

#include "app/core/AppEvent.h"
#include "app/mediator/Mediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NodeSearch.h"
#include "engine/ui/Menu.h"
#include "game/network/NetworkFixture.h"

// The front screens against a loopback server the test answers for.
class FrontFixture : public NetworkFixture {
 protected:
  // Asks for a scene the way the game does and lets the switch run.
  void showScene(const char* type) {
    game->advance(0.1);  // a switch still pending (the one of start-up) would swallow the request
    appModel->getGameInfoModel()->setCurrSceneType(type);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
    game->advance(0.1);
  }
  std::shared_ptr<engine::Node> view(const char* mediator, const char* key) const {
    auto m = appView->getMediator(mediator);
    return m ? m->getControllView(key) : nullptr;
  }
  bool shows(const std::string& picture) const {
    return engine::findFrontmostShowing(*game->director().getRunningScene(), picture) != nullptr;
  }
  // Every label text under a node, in tree order.
  static std::vector<std::string> texts(const engine::Node& node) {
    std::vector<std::string> out;
    collect(node, out, [](const engine::Node& n) { return n.dumpText(); });
    return out;
  }
  // Every picture shown under a node, in tree order (a button's by the picture inside it).
  static std::vector<std::string> pictures(const engine::Node& node) {
    std::vector<std::string> out;
    collect(node, out, [](const engine::Node& n) {
      const bool shown = n.isVisibleInTree() && !dynamic_cast<const engine::MenuItem*>(&n);
      return shown ? n.dumpPicture() : std::string();
    });
    return out;
  }
  // The server answers every request with this "data" block.
  void answerData(const nlohmann::json& data) { answerAll(nlohmann::json{{"code", 0}, {"data", data}}); }
  std::vector<std::string> routesSeen() const {
    std::vector<std::string> out;
    for (const auto& s : server.seen()) out.push_back(s.path);
    return out;
  }
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (const auto& s : game->traceOf("scene")) out.push_back(s["type"]);
    return out;
  }

 private:
  template <class F>
  static void collect(const engine::Node& node, std::vector<std::string>& out, F field) {
    if (auto v = field(node); !v.empty()) out.push_back(v);
    for (const auto& c : node.getChildren()) collect(*c, out, field);
  }
};
