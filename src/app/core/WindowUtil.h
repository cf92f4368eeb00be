#pragma once

// How the design resolution maps onto the real window.
class WindowUtil {
 public:
  // The scale at which a full 750 x 1334 panel fits the visible frame, in design units: 1 when
  // it shows the whole design picture (any letterboxed window), less on a frame shorter than
  // 9:16 (4:3 shows 750 x 1000, so 0.75). Menus scale their main pictures by it.
  float getWindowScaleFit() const;
};
