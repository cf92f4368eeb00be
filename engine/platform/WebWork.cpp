/*
 * Runs slow work without threads: futures wait until asked for, other work is queued.
 */
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Work.h"

namespace engine {

std::launch workLaunch() { return std::launch::deferred; }

void runAside(std::function<void()> work, const std::weak_ptr<MainThreadQueue>& queue) {
  // When the queue is gone, the work is dropped unrun.
  if (auto q = queue.lock()) q->post(std::move(work));
}

}  // namespace engine
