/*
 * Checks who hears an event, and in what order, for custom events and for touches. Custom
 * listeners run by a fixed number; touch listeners are tied to a node and follow the scene's
 * drawing order. The handlers write to a shared list or counter, which is compared after each
 * dispatch.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/Layer.h"

using namespace engine;

TEST(CustomEvents, FixedPriorityThenInsertionOrderAndSafeChangesDuringDispatch) {
  EngineFixture f;
  auto& d = f.director.getEventDispatcher();
  std::vector<std::string> calls;
  // Declared before the first listener because its handler captures both by reference; they are
  // filled in later, before the handler can run.
  std::shared_ptr<EventListenerCustom> second, late;
  auto first = EventListenerCustom::create("go", [&](EventCustom& e) {
    calls.push_back("first:" + e.getUserData().value("who", ""));
    d.removeEventListener(second);  // removed while dispatching: skipped this time
    late = d.addCustomEventListener("go", [&](EventCustom&) { calls.push_back("late"); });
  });
  second = EventListenerCustom::create("go", [&](EventCustom&) { calls.push_back("second"); });
  auto early = EventListenerCustom::create("go", [&](EventCustom&) { calls.push_back("early"); });
  d.addEventListenerWithFixedPriority(first, 1);
  d.addEventListenerWithFixedPriority(second, 1);
  d.addEventListenerWithFixedPriority(early, 0);
  // Priority 0 runs before 1, although it was added last. The first handler then takes out the
  // second listener and adds a late one, which must wait for the next dispatch.
  d.dispatchCustomEvent("go", {{"who", "x"}});
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "first:x"}));
  calls.clear();
  d.removeEventListener(first);
  d.dispatchCustomEvent("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST(TouchEvents, FrontMostFirstSwallowingHidesFromBelowClaimingDoesNot) {
  EngineFixture f;
  auto& d = f.director.getEventDispatcher();
  auto back = Layer::create();
  auto front = Layer::create();
  f.scene->addChild(back, 1);
  f.scene->addChild(front, 2);
  std::vector<std::string> calls;
  auto make = [&](const std::string& name, bool swallow) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The name is captured by value because it is a parameter that is gone once the helper
    // returns. Returning true claims the touch, which is what earns the listener the matching end.
    l->onTouchBegan = [&calls, name](Touch&) {
      calls.push_back(name + ":began");
      return true;
    };
    l->onTouchEnded = [&calls, name](Touch&) { calls.push_back(name + ":ended"); };
    return l;
  };
  // Added back to front, so the expected order can only come from the layers' z-orders, 1 and 2.
  auto backL = make("back", false);
  auto frontL = make("front", false);
  d.addEventListenerWithSceneGraphPriority(backL, back);
  d.addEventListenerWithSceneGraphPriority(frontL, front);
  Touch t;
  d.touchBegan(t, f.scene.get());
  d.touchEnded(t);
  EXPECT_EQ(calls, (std::vector<std::string>{"front:began", "back:began", "front:ended", "back:ended"}));

  calls.clear();
  frontL->setSwallowTouches(true);
  d.touchBegan(t, f.scene.get());
  d.touchEnded(t);
  // A swallowed touch stays hidden to its end: the back layer hears neither call.
  EXPECT_EQ(calls, (std::vector<std::string>{"front:began", "front:ended"}));

  calls.clear();
  front->setVisible(false);  // a hidden view takes no touches
  d.touchBegan(t, f.scene.get());
  // The front listener still swallows, yet being hidden it must not block the layer below.
  EXPECT_EQ(calls, (std::vector<std::string>{"back:began"}));
}

TEST(TouchEvents, ListenerOfARemovedNodeIsGone) {
  EngineFixture f;
  auto& d = f.director.getEventDispatcher();
  int began = 0;
  {
    auto layer = Layer::create();
    f.scene->addChild(layer);
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch&) {
      ++began;
      return true;
    };
    d.addEventListenerWithSceneGraphPriority(l, layer);
    // The listener was attached while the layer was in the scene, so leaving must silence it.
    layer->removeFromParent();
  }
  Touch t;
  d.touchBegan(t, f.scene.get());
  EXPECT_EQ(began, 0);
}
