#pragma once

// How the design resolution maps onto the real window.
class WindowUtil {
 public:
  // min(window width in pixels / 750, window height in pixels / 1334): the scale at which a
  // full 750 x 1334 panel fits the window. Menus scale their main pictures by it.
  float getWindowScaleFit() const;
};
