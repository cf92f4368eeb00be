#include "engine/platform/Vibrator.h"

namespace engine {

// A desktop has no motor to shake: the trace records the call instead.
void vibrate(int) {}

}  // namespace engine
