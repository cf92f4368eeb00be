#pragma once
#include "app/views/game/RunEvents.h"
#include "app/views/game/RunState.h"
#include "app/views/game/RunWorld.h"

namespace engine {
class Node;
}

// What every part of a run is handed: the layer it draws on and keeps its timers on, the shared
// state, the events, and the scrolling course objects. All of them live as long as the run's layer.
struct RunContext {
  engine::Node& view;
  RunState& state;
  RunEvents& events;
  RunWorld& world;
};
