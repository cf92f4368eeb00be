#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace updraft::server {

// One board's order in memory, so a place is found in logarithmic time rather than by
// counting every account above it. Higher values first; equal values by the order in
// which they were reached.
class RankIndex {
 public:
  struct Key {
    double value = 0;
    std::int64_t reached = 0;
    std::int64_t id = 0;
  };

  // Absent key removes the account from the board.
  void set(std::int64_t id, const std::optional<Key>& key);
  std::optional<Key> keyOf(std::int64_t id) const;
  std::optional<std::int64_t> placeOf(std::int64_t id) const;  // 1 = best
  // Up to `count` keys from the given place on, best first.
  std::vector<Key> fromPlace(std::int64_t place, std::int64_t count) const;
  std::int64_t size() const { return static_cast<std::int64_t>(tree_.size()); }
  RankIndex() = default;
  // From keys already in board order, best first: built in parts on threads of their own and
  // joined, for start-up with a million players.
  static RankIndex fromOrderedKeys(const std::vector<Key>& keys);
  // The tree has no move of its own (it would be copied): moves swap.
  RankIndex(RankIndex&& other) noexcept { swap(other); }
  RankIndex& operator=(RankIndex&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(RankIndex& other) noexcept {
    tree_.swap(other.tree_);
    keys_.swap(other.keys_);
  }

 private:
  struct Ahead {
    bool operator()(const Key& a, const Key& b) const {
      if (a.value != b.value) return a.value > b.value;
      if (a.reached != b.reached) return a.reached < b.reached;
      return a.id < b.id;
    }
  };
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, Ahead, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;

  Tree tree_;
  std::unordered_map<std::int64_t, Key> keys_;
};

}  // namespace updraft::server
