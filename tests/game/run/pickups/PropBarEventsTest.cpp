/*
 * Checks what the run does with the prop bar's events. The tests dispatch an event by name, as the
 * bar would, and read the magnet, the shield state or the bar straight afterwards without
 * advancing time, so the listeners have to act within the dispatch itself.
 */
#include <nlohmann/json.hpp>

#include "../course/RunPartsFixture.h"
#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameRightPropBar.h"
#include "engine/core/EventDispatcher.h"

namespace {
using PropBarEventsTest = RunPartsFixture;
using P = GameConfig::propType;

// Without a payload the listeners receive a JSON null, which suits events that carry no data.
void dispatch(const char* name, const nlohmann::json& payload = nullptr) {
  eventDispatcher->dispatchCustomEvent(name, payload);
}

// A press on the bar reaches the run through the mediator: each prop starts its own effect.
TEST_F(PropBarEventsTest, AUsedPropStartsItsEffectOnTheRun) {
  auto l = layer();
  dispatch(AppEvent::NTF_PROP_USE_SUCCUSS, {{"propType", P::kPropAdsorb}});
  EXPECT_TRUE(RunTestView(*l).magnet().isOn());
  dispatch(AppEvent::NTF_PROP_USE_SUCCUSS, {{"propType", P::kPropNoEnemy}});
  EXPECT_TRUE(l->state().noEnemy);
  for (const nlohmann::json& nothing :
       {nlohmann::json{{"propType", P::kPropSpeedDown}}, nlohmann::json{{"propType", P::kPropUnKnown}},
        nlohmann::json{{"propType", "x"}}, nlohmann::json()})
    dispatch(AppEvent::NTF_PROP_USE_SUCCUSS, nothing);  // changes nothing, and never throws
  // A listener that choked on the wrong type or on the null would leave an error line in the
  // trace.
  EXPECT_TRUE(harness.traceOf("error").empty());
}

TEST_F(PropBarEventsTest, TheLastUsedPropHidesTheBarAndItsFinger) {
  auto l = layer();
  RunTestView(*l).propPickups().addPropToBarPosition(P::kPropNoEnemy, {300, 600});
  // The bar has to be showing first, or the hidden state checked below would prove nothing.
  harness.advance(0.35);
  auto bar = RunTestView(*l).propPickups().propUsePropBar.lock();
  ASSERT_TRUE(bar && bar->isVisible());
  dispatch(AppEvent::NTF_GAME_PROP_USE_END);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(RunTestView(*l).propPickups().propFinger.lock()->isVisible());
}
}  // namespace
