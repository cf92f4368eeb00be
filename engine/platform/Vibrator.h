#pragma once

namespace engine {

// Shakes the device for `milliseconds` where it has a motor the game may use; elsewhere nothing.
void vibrate(int milliseconds);

}  // namespace engine
