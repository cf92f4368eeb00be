/*
 * Lets a test move the engine by hand, in time steps it chooses, so results do not hang on real
 * time.
 */
#pragma once
#include <memory>

#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/Clock.h"
#include "engine/render/HeadlessRenderer.h"

// A headless director with a running scene on the virtual clock.
struct EngineFixture {
  EngineFixture() : director(std::make_unique<engine::HeadlessRenderer>()) {
    engine::Clock::useVirtual(1000);
    director.setFrameSize(750, 1334);
    scene = engine::Scene::createWithPhysics();
    director.runWithScene(scene);
  }
  // The clock is shared by the whole process; left virtual, it would carry over into the next
  // test.
  ~EngineFixture() { engine::Clock::useWall(); }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) director.mainLoop(dt);
  }
  engine::Director director;
  std::shared_ptr<engine::Scene> scene;
};
