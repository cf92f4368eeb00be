#pragma once
#include <functional>
#include <future>
#include <memory>

namespace engine {

class MainThreadQueue;

// Slow work (opening the sound device, decoding pictures) that the desktop runs on threads of its
// own. The browser has none: there the same work runs on the main thread, as late as it can, so
// the first frame is not held up by it.

// How a future of such work is launched: at once on a thread of its own (desktop), or on the
// main thread when its result is first asked for (browser).
std::launch workLaunch();
// Work whose result it posts to the queue itself: on a few shared worker threads (desktop), or on
// the main thread in a later frame through `queue` (browser).
void runAside(std::function<void()> work, const std::weak_ptr<MainThreadQueue>& queue);

}  // namespace engine
