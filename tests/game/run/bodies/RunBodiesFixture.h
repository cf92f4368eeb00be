#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "engine/app/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/GameHarness.h"

// A booted game with a place on the run's band and a way to ask "does a small probe at this
// world point touch the body of this node?" through the scene's real physics world.
class RunBodiesTest : public ::testing::Test {
 protected:
  RunBodiesTest() : h("run-bodies") {
    // Stand-in until start-up makes the table catalogue itself.
    if (!extraConfig) {
      tables_ = ExtraConfig::create();
      extraConfig = tables_.get();
    }
    listener_ = world().addContactListener(
        [this](engine::PhysicsContact& c) {
          touched_.insert({c.nodeA(), c.nodeB()});
          touched_.insert({c.nodeB(), c.nodeA()});
          return true;
        },
        100);
  }
  ~RunBodiesTest() override {
    world().removeContactListener(listener_);
    if (tables_) extraConfig = nullptr;
  }

  engine::PhysicsWorld& world() { return *h.director().getRunningScene()->getPhysicsWorld(); }
  void place(const std::shared_ptr<engine::Node>& node) {
    appView->addTo(GameConfig::appViewItemProperty::kGameGround, node);
  }

  // One frame with a 1-unit probe at a world point; true when it touched `carrier`'s body.
  bool probeTouches(engine::Vec2 world, const engine::Node* carrier) {
    auto band = appView->getBand(GameConfig::appViewItemProperty::kGameGround);
    auto probe = engine::Node::create();
    probe->setContentSize({2, 2});
    probe->setAnchorPoint({0.5f, 0.5f});
    probe->setPosition(band->convertToNodeSpace(world));
    band->addChild(probe);
    auto body = engine::PhysicsBody::createCircle(1);
    body->setBitmasks(1, 1, 1);
    probe->setPhysicsBody(body);
    touched_.clear();
    h.step();
    probe->removeFromParent();
    return touched_.count({probe.get(), carrier}) > 0;
  }

  GameHarness h;

 private:
  std::shared_ptr<ExtraConfig> tables_;
  std::set<std::pair<const engine::Node*, const engine::Node*>> touched_;
  int listener_ = 0;
};
