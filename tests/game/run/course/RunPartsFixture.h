#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "../RunFixture.h"
#include "app/views/game/GameContacts.h"
#include "app/views/game/GameCourse.h"
#include "engine/physics/PhysicsWorld.h"

// A run with helpers to reach its states and to make its objects touch.
class RunPartsFixture : public RunFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(layer()) << "entering the run scene shows a run layer"; }

  // Past the start-of-run countdown.
  void flyPastCountdown() { harness.advance(5.1); }

  // The contact the physics world would report between the plane and the body on `node`.
  bool touchPlane(engine::Node& node) {
    engine::PhysicsContact contact{plane()->getAirPlaneSprite()->getPhysicsBody().get(), node.getPhysicsBody().get()};
    return RunTestView(*layer()).contacts().onContactBegin(contact);
  }

  int countSounds(const std::string& path) const {
    int n = 0;
    for (auto& r : harness.traceOf("sound"))
      if (r.value("op", "") == "play" && r.value("path", "") == path) ++n;
    return n;
  }
  int countEvents(const std::string& name) const {
    auto names = harness.eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};
