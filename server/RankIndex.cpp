/*
 * Keeps one board in two views: a tree that counts places, and a map from account id to the key
 * held there. Both must hold the same keys, because placeOf() takes the key from the map and
 * searches the tree for it. Nothing here locks, so callers must keep changes apart from other use.
 */
#include "server/RankIndex.h"

#include <future>

namespace updraft::server {

namespace {
constexpr std::size_t kBuildParts = 4;
}

RankIndex RankIndex::fromOrderedKeys(const std::vector<Key>& keys) {
  auto ids = std::async(std::launch::async, [&keys] {
    std::unordered_map<std::int64_t, Key> byId;
    byId.reserve(keys.size());
    for (const auto& key : keys) byId.emplace(key.id, key);
    return byId;
  });
  // Filled in place: a tree handed back by value would be copied.
  std::vector<Tree> trees(kBuildParts);
  std::vector<std::future<void>> parts;
  for (std::size_t part = 0; part < kBuildParts; ++part) {
    parts.push_back(std::async(std::launch::async, [&keys, &tree = trees[part], part] {
      // Neighbouring parts share a rounded-down bound, so no key is lost or doubled: 10 keys split
      // into indexes 0-1, 2-4, 5-6 and 7-9.
      for (std::size_t i = keys.size() * part / kBuildParts; i < keys.size() * (part + 1) / kBuildParts; ++i) {
        tree.insert(keys[i]);
      }
    }));
  }
  RankIndex index;
  for (std::size_t part = 0; part < kBuildParts; ++part) {
    parts[part].get();
    index.tree_.join(trees[part]);  // throws when the keys were not in board order
  }
  index.keys_ = ids.get();
  return index;
}

void RankIndex::set(std::int64_t id, const std::optional<Key>& key) {
  const auto found = keys_.find(id);
  if (found != keys_.end()) {
    // The tree goes first, because erasing the map entry destroys the key that found->second
    // refers to.
    tree_.erase(found->second);
    keys_.erase(found);
  }
  if (key) {
    tree_.insert(*key);
    keys_.emplace(id, *key);
  }
}

std::optional<RankIndex::Key> RankIndex::keyOf(std::int64_t id) const {
  const auto found = keys_.find(id);
  if (found == keys_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::int64_t> RankIndex::placeOf(std::int64_t id) const {
  const auto found = keys_.find(id);
  if (found == keys_.end()) return std::nullopt;
  // order_of_key() counts the keys strictly ahead, so the best account gets 0 + 1.
  return static_cast<std::int64_t>(tree_.order_of_key(found->second)) + 1;
}

std::vector<RankIndex::Key> RankIndex::fromPlace(std::int64_t place, std::int64_t count) const {
  std::vector<Key> keys;
  if (place < 1 || place > size() || count <= 0) return keys;
  for (auto it = tree_.find_by_order(static_cast<std::size_t>(place - 1));
       it != tree_.end() && static_cast<std::int64_t>(keys.size()) < count; ++it) {
    keys.push_back(*it);
  }
  return keys;
}

}  // namespace updraft::server
