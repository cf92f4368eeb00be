#include <thread>

#include "engine/platform/Work.h"

namespace engine {

std::launch workLaunch() { return std::launch::async; }

void runAside(std::function<void()> work, const std::weak_ptr<MainThreadQueue>&) {
  std::thread(std::move(work)).detach();
}

}  // namespace engine
