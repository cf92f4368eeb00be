#include "app/mediator/SceneMediator.h"

#include <map>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppUtil.h"
#include "app/core/GameConfig.h"
#include "app/mediator/MediatorFactory.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/AppView.h"
#include "app/views/common/TapGuard.h"
#include "engine/app/Director.h"
#include "engine/core/Trace.h"
#include "engine/render/TextureCache.h"

#include <nlohmann/json.hpp>

namespace {
using S = GameConfig::sceneConfig;
const std::map<std::string, std::vector<std::string>>& sceneTable() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {S::kSceneLogo, {"IntruduceMediator"}},
      {S::kSceneLogin, {"LoginMediator", "NavigateMediator", "TaskMediator"}},
      {S::kSceneGuide, {"GuideMediator"}},
      {S::kSceneGame, {"TaskMediator", "GameMediator", "NavigateMediator"}},
  };
  return table;
}
// The scene a player most likely goes to from each: its pictures are kept and decoded ahead.
std::string likelyNext(const std::string& scene) {
  if (scene == S::kSceneLogo) return S::kSceneLogin;
  return S::kSceneGame;
}
const std::vector<std::string> kSceneBound = {"IntruduceMediator", "LoginMediator", "NavigateMediator", "TaskMediator",
                                              "LoadingMediator",   "GuideMediator", "GameMediator"};
}  // namespace

SceneMediator::~SceneMediator() {
  if (pendingEntry && engine::Director::get()) engine::Director::get()->getScheduler().unschedule(pendingEntry);
}

const std::vector<std::string>& SceneMediator::sceneMediators(const std::string& type) {
  // Static, because the function returns a reference and an unknown type needs an empty list that
  // outlives the call.
  static const std::vector<std::string> none;
  auto it = sceneTable().find(type);
  return it == sceneTable().end() ? none : it->second;
}

const std::vector<std::string>& SceneMediator::alwaysOnMediators() {
  static const std::vector<std::string> names = {"ShopMediator",    "PropMediator",     "AutoDisplayMediator",
                                                 "LoadingMediator", "UserInfoMediator", "SignMediator",
                                                 "RankMediator"};
  return names;
}

std::vector<std::string> SceneMediator::listEventNames() { return {AppEvent::NTF_CHANGE_SCENE}; }

void SceneMediator::onRegsiter() {
  for (const auto& n : alwaysOnMediators()) registerByName(n);
  // A run shows one of the maps at random: all are made ready before any run starts, so that
  // neither the first run nor an "again" decodes its background in the frame that builds it.
  engine::Director::get()->getTextureCache().expect(S::kSceneGame, AppUtil::getAllGameBgPictures());
}

void SceneMediator::onRemove() {
  if (pendingEntry) engine::Director::get()->getScheduler().unschedule(pendingEntry);
  pendingEntry = 0;
  releaseTaps();
}

void SceneMediator::holdTaps() {
  releaseTaps();
  auto guard = createTapGuard();
  appView->addTo(GameConfig::appViewItemProperty::kLockGround, guard);
  tapGuard = guard;
}

void SceneMediator::releaseTaps() {
  if (auto guard = tapGuard.lock()) guard->removeFromParent();
  tapGuard.reset();
}

void SceneMediator::registerByName(const std::string& n) {
  // A name for which the factory gives no mediator is skipped without an error.
  if (auto m = createMediatorByName(n)) appView->registerMediator(m);
}

void SceneMediator::handleEvent(engine::EventCustom&) {
  if (currChangeScene) {
    // The pending switch wins: the model keeps naming the scene that comes.
    appModel->getGameInfoModel()->setCurrSceneType(currSceneTag);
    return;
  }
  // Until the scene has changed no screen button acts: "again" then "home", or start then
  // the shop, would each start something the change is about to sweep away. The first
  // scene has no screen before it.
  if (!currSceneTag.empty()) holdTaps();
  currSceneTag = appModel->getGameInfoModel()->getCurrSceneType();
  std::weak_ptr<Mediator> self = weak_from_this();
  pendingEntry = engine::Director::get()->getScheduler().schedule(
      [self](float) {
        if (auto m = self.lock()) static_cast<SceneMediator&>(*m).changeScene();
      },
      0.05f, 1);
  currChangeScene = true;
}

void SceneMediator::changeScene() {
  engine::Director::get()->getScheduler().unschedule(pendingEntry);
  pendingEntry = 0;
  clearCurrentScene();
  engine::Director::get()->getTextureCache().enterScene(currSceneTag, likelyNext(currSceneTag));
  // A mediator whose set-up fails is left out; the rest of the scene still comes up.
  for (const auto& n : sceneMediators(currSceneTag)) {
    try {
      registerByName(n);
    } catch (const std::exception& e) {
      __G__TRACKBACK__(std::string("registering ") + n + ": " + e.what());
    }
  }
  currChangeScene = false;
  releaseTaps();
  engine::Trace::emit("scene", {{"type", currSceneTag}, {"mediators", appView->mediatorNames()}});
}

void SceneMediator::clearCurrentScene() {
  // Goes through the whole list whatever the old scene was, so removeMediator also gets names that
  // are not registered at that moment.
  for (const auto& n : kSceneBound) appView->removeMediator(n);
}
