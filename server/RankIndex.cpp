#include "server/RankIndex.h"

namespace updraft::server {

void RankIndex::set(std::int64_t id, const std::optional<Key>& key) {
  const auto found = keys_.find(id);
  if (found != keys_.end()) {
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
