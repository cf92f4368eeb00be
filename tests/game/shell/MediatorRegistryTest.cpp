/*
 * Checks how the app view registers mediators, delivers events to them and places their views.
 * ProbeMediator counts registrations, removals and events heard, and the tests compare those
 * counts after registering, dispatching and removing. Views are followed from a mediator's named
 * slot to their numbered band, including what happens to the older view when a slot is filled
 * again. The last tests cover the exact string of one event and the order in which listeners hear
 * it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/mediator/Mediator.h"
#include "app/views/AppView.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Sprite.h"
#include "support/GameHarness.h"

namespace {
// Counts what reaches it; optionally dispatches an event it listens to from its own onRegsiter.
class ProbeMediator : public Mediator {
 public:
  ProbeMediator(std::string mediatorName, bool shoutOnRegister = false)
      : Mediator(std::move(mediatorName)), shout_(shoutOnRegister) {}
  std::vector<std::string> listEventNames() override { return {"PROBE"}; }
  void handleEvent(engine::EventCustom&) override { ++heard; }
  void onRegsiter() override {
    ++registered;
    // Dispatching from inside registration shows whether a mediator is already listening at that
    // moment.
    if (shout_) eventDispatcher->dispatchCustomEvent("PROBE");
  }
  void onRemove() override {
    ++removed;
    // Takes the mediator's views off the screen on removal; the tests below that expect a null
    // parent after removeMediator rely on it.
    removeAllControllViews();
  }
  int heard = 0, registered = 0, removed = 0;

 private:
  bool shout_;
};
}  // namespace

TEST(MediatorRegistry, SecondOfANameIsDroppedAndHearsNothing) {
  GameHarness h("registry-dup");
  auto first = std::make_shared<ProbeMediator>("Probe");
  auto second = std::make_shared<ProbeMediator>("Probe");
  appView->registerMediator(first);
  appView->registerMediator(second);
  EXPECT_EQ(appView->getMediator("Probe"), first);
  // The duplicate is turned away before its registration hook runs, so it also gets no listeners.
  EXPECT_EQ(second->registered, 0);
  eventDispatcher->dispatchCustomEvent("PROBE");
  EXPECT_EQ(first->heard, 1);
  EXPECT_EQ(second->heard, 0);

  appView->removeMediator("NotRegistered");  // nothing happens
  appView->removeMediator("Probe");
  EXPECT_EQ(first->removed, 1);
  eventDispatcher->dispatchCustomEvent("PROBE");
  EXPECT_EQ(first->heard, 1) << "no event reaches a removed mediator";
}

TEST(MediatorRegistry, DispatchFromOnRegsiterReachesEarlierMediatorsOnly) {
  GameHarness h("registry-shout");
  auto earlier = std::make_shared<ProbeMediator>("Earlier");
  auto shouter = std::make_shared<ProbeMediator>("Shouter", true);
  appView->registerMediator(earlier);
  appView->registerMediator(shouter);
  EXPECT_EQ(earlier->heard, 1);
  // The shouter's own listeners are attached after onRegsiter returns, so it misses the event it
  // sent, while the earlier mediator hears it.
  EXPECT_EQ(shouter->heard, 0);
}

TEST(MediatorRegistry, BandsAndViewSlots) {
  GameHarness h("registry-bands");
  std::vector<int> tags;
  for (auto& c : appView->getChildren()) tags.push_back(c->getTag());
  // The order of the tags is the order of the children, and 3 is left out.
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 4, 5, 6, 7}));

  auto view = engine::Sprite::create();
  // An unknown band and a null view are both ignored: nothing is thrown and the view stays without
  // a parent.
  appView->addTo(3, view);  // there is no band 3
  appView->addTo(5, nullptr);
  EXPECT_EQ(view->getParent(), nullptr);

  auto m = std::make_shared<ProbeMediator>("Slots");
  appView->registerMediator(m);
  // A weak pointer, together with the inner scope that drops the local one, leaves the band and
  // the slot as the sole owners. It expires only if both let go.
  std::weak_ptr<engine::Node> old;
  {
    auto a = engine::Sprite::create();
    old = a;
    appView->addTo(5, a);
    m->addViewsToMediator("dialog", a);
  }
  auto b = engine::Sprite::create();
  appView->addTo(5, b);
  m->addViewsToMediator("dialog", b);
  EXPECT_TRUE(old.expired()) << "the older view in the slot leaves the screen";
  appView->removeMediator("Slots");
  EXPECT_EQ(b->getParent(), nullptr);
}

// Opening a view: the slot's older view is gone before the new one is made, which joins its band.
TEST(MediatorRegistry, OpenViewReplacesTheSlotsViewInItsBand) {
  GameHarness h("registry-open");
  auto m = std::make_shared<ProbeMediator>("Opener");
  appView->registerMediator(m);
  // Kept weak so that the test does not itself hold the view alive; the band and the mediator do
  // that until the next opening.
  std::weak_ptr<engine::Node> first = m->openView("dialog", 5, [] { return engine::Sprite::create(); });
  ASSERT_FALSE(first.expired());
  EXPECT_EQ(first.lock()->getParent(), appView->getBand(5).get());
  bool firstGoneWhenMade = false;
  auto second = m->openView("dialog", 6, [&] {
    // Read inside the factory, because after openView returns the old view would be gone whichever
    // order was used.
    firstGoneWhenMade = first.expired();
    return engine::Sprite::create();
  });
  EXPECT_TRUE(firstGoneWhenMade);
  // The slot is the same but the band differs, so the new view must follow the band passed in, not
  // that of its predecessor.
  EXPECT_EQ(second->getParent(), appView->getBand(6).get());
  EXPECT_EQ(m->getControllView("dialog"), second);
  appView->removeMediator("Opener");
  EXPECT_EQ(second->getParent(), nullptr);
}

TEST(EventCatalogue, UserInfoEventHasItsHistoricString) {
  GameHarness h("catalogue");
  int viaConstant = 0, viaLiteral = 0;
  auto& d = *eventDispatcher;
  d.addCustomEventListener(AppEvent::NTF_UPDATE_USERINFO, [&](engine::EventCustom&) { ++viaConstant; });
  d.addCustomEventListener("NTF_UPDATE_USERINFO", [&](engine::EventCustom&) { ++viaLiteral; });
  d.dispatchCustomEvent(AppEvent::NTF_UPDATE_USERINFO);
  // The constant's text lacks the final E of its name. Listeners that spell the full name out
  // therefore hear nothing, and code must use the constant.
  EXPECT_STREQ(AppEvent::NTF_UPDATE_USERINFO, "NTF_UPDATE_USERINF");
  EXPECT_EQ(viaConstant, 1);
  EXPECT_EQ(viaLiteral, 0);
}

TEST(MediatorRegistry, ListenersOfOneNameHearEachEventInRegistrationOrder) {
  GameHarness h("registry-order");
  std::vector<std::string> heardBy;
  class Listener : public Mediator {
   public:
    Listener(std::string mediatorName, std::vector<std::string>& log) : Mediator(std::move(mediatorName)), log_(log) {}
    std::vector<std::string> listEventNames() override { return {"PROBE"}; }
    void handleEvent(engine::EventCustom&) override { log_.push_back(getMediatorName()); }

   private:
    std::vector<std::string>& log_;
  };
  // The names are deliberately not alphabetical, so delivery sorted by name would fail. The second
  // dispatch shows that the order stays the same.
  for (const char* n : {"Zulu", "Alpha", "Mike"}) appView->registerMediator(std::make_shared<Listener>(n, heardBy));
  eventDispatcher->dispatchCustomEvent("PROBE");
  eventDispatcher->dispatchCustomEvent("PROBE");
  EXPECT_EQ(heardBy, (std::vector<std::string>{"Zulu", "Alpha", "Mike", "Zulu", "Alpha", "Mike"}));
}
