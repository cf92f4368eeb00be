/*
 * Readings pushed from any thread wait in one queue until dispatchPending hands them to the
 * listeners on the main thread. The mutex is released before a listener runs, so a listener may
 * itself push or switch the channel off. Listeners are tied to a node by a weak pointer, and those
 * whose node is gone are swept out at dispatch and when they are counted.
 */
#include "engine/platform/Accelerometer.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/core/SnapshotBuffers.h"

namespace engine {
namespace {
struct Registered {
  int id;
  std::weak_ptr<Node> owner;
  std::shared_ptr<const Accelerometer::Listener> listener;  // shared, so a snapshot copies no closure
};

struct Channel {
  std::mutex mutex;  // guards `enabled` and `queue`; listeners are main-thread only
  bool enabled = false;
  std::deque<AccelerometerSample> queue;
  std::vector<Registered> listeners;
  // Main-thread buffers kept from frame to frame, so that handing out readings allocates nothing.
  std::vector<AccelerometerSample> pending;
  SnapshotBuffers<Registered> snapshots;
  int nextId = 1;
};

Channel& channel() {
  static Channel c;
  return c;
}
}  // namespace

void Accelerometer::setEnabled(bool on) {
  auto& c = channel();
  std::lock_guard lock(c.mutex);
  c.enabled = on;
  if (!on) c.queue.clear();
}

bool Accelerometer::isEnabled() {
  auto& c = channel();
  std::lock_guard lock(c.mutex);
  return c.enabled;
}

void Accelerometer::push(double a, double b, double c, double d) { push(AccelerometerSample{{a, b, c, d}}); }

void Accelerometer::push(const AccelerometerSample& sample) {
  auto& c = channel();
  std::lock_guard lock(c.mutex);
  if (!c.enabled) return;
  // Making room first keeps the queue at kMaxQueued at most: with 240 waiting, the next push drops
  // the oldest.
  if (c.queue.size() >= kMaxQueued) c.queue.pop_front();
  c.queue.push_back(sample);
}

void Accelerometer::dispatchPending() {
  auto& c = channel();
  c.pending.clear();
  {
    std::lock_guard lock(c.mutex);
    // Taken out under the lock in one go; what a listener pushes from here on waits for the next
    // dispatch.
    c.pending.assign(c.queue.begin(), c.queue.end());
    c.queue.clear();
  }
  std::erase_if(c.listeners, [](const Registered& r) { return r.owner.expired(); });
  if (c.pending.empty() || c.listeners.empty()) return;
  AccelerometerEvent event{Clock::now()};
  for (const auto& s : c.pending) {
    // A listener may add or remove listeners, or drop its owner, while it runs.
    for (const auto& r : c.snapshots.take(c.listeners)) {
      // The snapshot still holds a listener that an earlier one has just removed, so each is
      // looked up by id in the live list before its call.
      bool stillThere =
          std::any_of(c.listeners.begin(), c.listeners.end(), [&](const Registered& x) { return x.id == r.id; });
      if (!stillThere || r.owner.expired()) continue;
      (*r.listener)(event, s.values[0], s.values[1], s.values[2], s.values[3]);
    }
  }
}

int Accelerometer::addListener(const std::shared_ptr<Node>& owner, Listener listener) {
  auto& c = channel();
  // Ids start at 1, so 0 tells the caller that nothing was added, and removing 0 matches nothing.
  if (!owner || !listener) return 0;
  int id = c.nextId++;
  c.listeners.push_back({id, owner, std::make_shared<const Listener>(std::move(listener))});
  return id;
}

void Accelerometer::removeListener(int id) {
  std::erase_if(channel().listeners, [id](const Registered& r) { return r.id == id; });
}

std::size_t Accelerometer::listenerCount() {
  auto& c = channel();
  std::erase_if(c.listeners, [](const Registered& r) { return r.owner.expired(); });
  return c.listeners.size();
}

void Accelerometer::reset() {
  auto& c = channel();
  {
    std::lock_guard lock(c.mutex);
    c.enabled = false;
    c.queue.clear();
  }
  // nextId runs on, so an id from before the reset cannot remove a listener added after it.
  c.listeners.clear();
}

}  // namespace engine
