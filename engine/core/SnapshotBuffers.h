#pragma once
#include <deque>
#include <iterator>
#include <vector>

namespace engine {

// Copies of a list taken for a walk that may change the list (listeners that add or remove
// listeners), in buffers kept from walk to walk, so a walk allocates nothing once warm. Walks may
// nest: each depth has a buffer of its own.
template <class T>
class SnapshotBuffers {
 public:
  class Snapshot {
   public:
    Snapshot(SnapshotBuffers& owner, std::vector<T>& items) : owner_(owner), items_(items) {}
    ~Snapshot() {
      items_.clear();
      --owner_.depth_;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T>::const_iterator end() const { return items_.end(); }

   private:
    SnapshotBuffers& owner_;
    std::vector<T>& items_;
  };

  template <class Range>
  Snapshot take(const Range& list) {
    if (depth_ == buffers_.size()) buffers_.emplace_back();
    auto& buffer = buffers_[depth_++];
    buffer.assign(std::begin(list), std::end(list));
    return Snapshot(*this, buffer);
  }

 private:
  std::deque<std::vector<T>> buffers_;  // a deque: a nested walk never moves an outer one's buffer
  std::size_t depth_ = 0;
};

}  // namespace engine
