#pragma once
#include "engine/core/Geometry.h"

namespace engine {

class EventDispatcher;
class Renderer;
class TextureCache;

// What widgets reach of the screen they show on: its touches, its drawing, its pictures, its
// size and its frame time. The director owns one and installs it while it lives; with none
// installed a widget loads, draws and hears nothing and takes the design size.
struct ScreenServices {
  static constexpr float kDesignWidth = 750;
  static constexpr float kDesignHeight = 1334;

  EventDispatcher* events = nullptr;
  Renderer* renderer = nullptr;
  TextureCache* textures = nullptr;
  Size visibleSize{kDesignWidth, kDesignHeight};
  // Seconds of frames run, pauses included.
  double totalTime = 0;

  static ScreenServices* current();
  static void install(ScreenServices* services);
};

}  // namespace engine
