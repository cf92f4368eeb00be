#include <emscripten/html5.h>

#include "engine/platform/Vibrator.h"

namespace engine {

// Phones' browsers shake through navigator.vibrate; the others ignore it.
void vibrate(int milliseconds) {
  if (milliseconds > 0) emscripten_vibrate(milliseconds);
}

}  // namespace engine
