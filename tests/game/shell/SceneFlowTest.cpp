/*
 * Starts the game through GameHarness, asks for scenes and reads the result back from the
 * harness's scene trace and the mediator names recorded in it. A request has two parts in a fixed
 * order: the scene name goes into the game info model, then NTF_CHANGE_SCENE is dispatched without
 * a payload. The switch follows some frames later, so the tests let game time pass before they
 * look at the trace.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/mediator/Mediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/AppView.h"
#include "engine/core/Node.h"
#include "support/GameHarness.h"

namespace {
void request(const std::string& scene) {
  appModel->getGameInfoModel()->setCurrSceneType(scene);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
}
std::vector<std::string> sceneTypes(const GameHarness& h) {
  std::vector<std::string> out;
  for (auto& s : h.traceOf("scene")) out.push_back(s["type"]);
  return out;
}
}  // namespace

TEST(SceneFlow, BootRequestsTheLogoAndRegistersIt50msLater) {
  GameHarness h("boot");
  auto events = h.eventNames();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), AppEvent::NTF_CHANGE_SCENE);
  EXPECT_TRUE(h.traceOf("scene").empty());
  h.step(2);  // 0.033 s
  EXPECT_TRUE(h.traceOf("scene").empty());
  h.step(2);  // 0.067 s
  auto scenes = h.traceOf("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["type"], "kSceneLogo");
  EXPECT_NEAR(scenes[0]["t"].get<double>(), 0.05, 0.02);
  // LoadingMediator only lives from start-up to the first switch.
  auto names = scenes[0]["mediators"].get<std::vector<std::string>>();
  EXPECT_EQ(std::count(names.begin(), names.end(), "LoadingMediator"), 0);
  // The always-on mediators finish registering inside SceneMediator's own registration, so the
  // order ends with SceneMediator and then the logo's mediator.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "SceneMediator");
  EXPECT_EQ(names.back(), "IntruduceMediator");
  for (const char* alwaysOn : {"UserInfoMediator", "SignMediator", "RankMediator", "ShopMediator"})
    EXPECT_EQ(std::count(names.begin(), names.end(), alwaysOn), 1) << alwaysOn;
}

// The trace shows kSceneGuide although the model already holds kSceneGame when the switch happens,
// so the name counts as it stood at the first request.
TEST(SceneFlow, FirstRequestOfAFrameWinsAndLaterOnesAreAccepted) {
  GameHarness h("scene-race");
  h.advance(0.2);
  request("kSceneGuide");
  request("kSceneGame");  // same frame: ignored, even though the model now says kSceneGame
  h.advance(0.2);
  EXPECT_EQ(sceneTypes(h), (std::vector<std::string>{"kSceneLogo", "kSceneGuide"}));
  request("kSceneNoSuchThing");  // clears the scene, registers nothing
  h.advance(0.1);
  auto last = h.traceOf("scene").back();
  EXPECT_EQ(last["type"], "kSceneNoSuchThing");
  for (auto& n : last["mediators"]) EXPECT_NE(n, "GuideMediator");
}

TEST(SceneFlow, RunAfterRunRebuildsTheRunWithFreshMediators) {
  GameHarness h("scene-again", false);
  h.start({"kSceneGame"});
  h.advance(0.1);
  auto first = appView->getMediator("GameMediator");
  ASSERT_TRUE(first);
  // A weak pointer does not keep the layer alive. The old mediator is still held by `first`, so
  // the layer expires only if that mediator lets go of it too.
  std::weak_ptr<engine::Node> firstRun = first->getControllView("gameLayer");
  ASSERT_FALSE(firstRun.expired());

  request("kSceneGame");
  h.advance(0.1);
  auto second = appView->getMediator("GameMediator");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(firstRun.expired()) << "the old run leaves the screen";
  EXPECT_TRUE(second->getControllView("gameLayer"));
  EXPECT_EQ(sceneTypes(h), (std::vector<std::string>{"kSceneGame", "kSceneGame"}));
}
