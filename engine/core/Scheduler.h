#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timers. An interval that elapsed several times in one long frame fires once per elapsed
// interval (bounded), carrying the rest, so game speed does not depend on the frame rate.
class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  using Id = unsigned long long;
  static constexpr int kForever = -1;
  static constexpr int kMaxFiresPerFrame = 8;

  // An entry with no owner. interval 0 fires every frame with the frame's dt. `times` counts
  // every firing (kForever for no end); a positive `delay` fires once after it, then every interval.
  Id schedule(Callback callback, float interval, int times = kForever, float delay = 0);
  void unschedule(Id id);
  bool isScheduled(Id id) const;

  // An entry owned by a node, keyed by name; scheduling a key again replaces the old entry.
  // It runs only while the node is running and goes when the node dies.
  void schedule(Node* owner, const std::string& key, Callback callback, float interval, int times, float delay);
  void unschedule(const Node* owner, const std::string& key);
  bool isScheduled(const Node* owner, const std::string& key) const;
  void unscheduleAll(const Node* owner);

  void update(float dt);
  std::size_t size() const;

 private:
  struct Entry {
    Id id = 0;
    const Node* owner = nullptr;
    std::weak_ptr<Node> ownerRef;
    std::string key;
    Callback callback;
    float interval = 0;
    int timesLeft = kForever;
    float delay = 0;
    float elapsed = 0;
    bool delayDone = true;
    bool dead = false;
  };
  void add(Entry entry);
  bool fire(Entry& entry, float dt);  // false once the entry is finished or dead

  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 1;
};

}  // namespace engine
