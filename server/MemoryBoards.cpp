/*
 * Keeps two rank indexes, score and gold, and the cards that give their rows a nickname and a
 * face, all behind one shared mutex. Direct calls (set, remove, setCard) overwrite what is held,
 * while apply compares orders first, so changes that arrive late or twice do no harm. Removals
 * leave a mark with their order for that comparison. Queries find a place in an index and build
 * their rows through one helper, which expects a card for every listed account.
 */
#include "server/MemoryBoards.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace updraft::server {

void MemoryBoards::adopt(RankIndex score, RankIndex gold, Cards cards) {
  std::unique_lock lock(mutex_);
  score_ = std::move(score);
  gold_ = std::move(gold);
  cards_ = std::move(cards);
  // The marks describe the boards just replaced; kept, they could make apply skip changes the new
  // boards still need.
  scoreRemoved_.clear();
  goldRemoved_.clear();
  complete_ = true;
}

void MemoryBoards::set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) {
  std::unique_lock lock(mutex_);
  indexOf(board).set(id, key);
  removedFrom(board).erase(id);
}

void MemoryBoards::remove(Board board, std::int64_t id, std::int64_t order) {
  std::unique_lock lock(mutex_);
  indexOf(board).set(id, std::nullopt);
  removedFrom(board).insert_or_assign(id, order);
}

// Being on the board takes precedence over a removal mark. An empty result means nothing is known
// of the account, so apply accepts any change for it.
std::optional<std::int64_t> MemoryBoards::heldOrder(Board board, std::int64_t id) {
  if (const auto key = indexOf(board).keyOf(id)) return key->reached;
  const auto& removed = removedFrom(board);
  const auto found = removed.find(id);
  if (found == removed.end()) return std::nullopt;
  return found->second;
}

std::optional<RankIndex::Key> MemoryBoards::keyOf(Board board, std::int64_t id) const {
  std::shared_lock lock(mutex_);
  return indexOf(board).keyOf(id);
}

void MemoryBoards::setCard(std::int64_t id, const std::optional<BoardCard>& card) {
  std::unique_lock lock(mutex_);
  if (card) {
    cards_.insert_or_assign(id, *card);
  } else {
    cards_.erase(id);
  }
}

std::optional<BoardCard> MemoryBoards::cardOf(std::int64_t id) const {
  std::shared_lock lock(mutex_);
  const auto found = cards_.find(id);
  if (found == cards_.end()) return std::nullopt;
  return found->second;
}

// All three lists go in under one exclusive lock, so no reader meets a newly placed account before
// its card. Only a strictly newer change wins: with order 7 held, a place reached at 7 is skipped
// and one at 8 is taken.
void MemoryBoards::apply(const BoardChanges& changes) {
  std::unique_lock lock(mutex_);
  for (const auto& [id, card] : changes.cards) {
    const auto held = cards_.find(id);
    if (held == cards_.end() || held->second.order < card.order) cards_.insert_or_assign(id, card);
  }
  for (const auto& place : changes.places) {
    const auto held = heldOrder(place.board, place.key.id);
    if (held && *held >= place.key.reached) continue;
    indexOf(place.board).set(place.key.id, place.key);
    removedFrom(place.board).erase(place.key.id);
  }
  for (const auto& removal : changes.removals) {
    const auto held = heldOrder(removal.board, removal.id);
    if (held && *held >= removal.order) continue;
    indexOf(removal.board).set(removal.id, std::nullopt);
    // The mark is left even if the account was not on the board, so an older place arriving
    // afterwards is still refused.
    removedFrom(removal.board).insert_or_assign(removal.id, removal.order);
  }
}

std::vector<RankedAccount> MemoryBoards::top(Board board, int count) const {
  std::shared_lock lock(mutex_);
  return rows(indexOf(board), 1, count);
}

std::vector<RankedAccount> MemoryBoards::around(Board board, std::int64_t id, int before, int after) const {
  std::shared_lock lock(mutex_);
  return aroundLocked(indexOf(board), id, before, after);
}

std::vector<RankedAccount> MemoryBoards::aroundAssuming(Board board, const RankIndex::Key& assumed, int before,
                                                        int after) {
  // Moved there and back under the one lock, so no reader sees the assumed place.
  std::unique_lock lock(mutex_);
  RankIndex& index = indexOf(board);
  const auto held = index.keyOf(assumed.id);
  index.set(assumed.id, assumed);
  // The destructor restores the held key even when building the rows throws, and an empty key
  // takes the account off again. Being declared after the lock, it runs before the lock is
  // released.
  struct PutBack {
    RankIndex& index;
    std::int64_t id;
    const std::optional<RankIndex::Key>& held;
    ~PutBack() { index.set(id, held); }
  } putBack{index, assumed.id, held};
  return aroundLocked(index, assumed.id, before, after, assumed.id);
}

std::vector<RankedAccount> MemoryBoards::aroundLocked(const RankIndex& index, std::int64_t id, int before, int after,
                                                      std::int64_t mayLackCard) const {
  const auto place = index.placeOf(id);
  if (!place) return {};
  // Near the top the window shrinks instead of starting below place 1. Place 10 with 2 before and
  // 2 after gives first 8 and 5 rows; place 2 with 5 before gives first 1.
  const std::int64_t first = std::max<std::int64_t>(1, *place - before);
  return rows(index, first, *place - first + 1 + after, mayLackCard);
}

std::vector<RankedAccount> MemoryBoards::bottom(Board board, int count) const {
  std::shared_lock lock(mutex_);
  const RankIndex& index = indexOf(board);
  // With 10 accounts and a count of 3 this starts at place 8; with fewer accounts than asked for
  // it starts at 1.
  return rows(index, std::max<std::int64_t>(1, index.size() - count + 1), count);
}

std::int64_t MemoryBoards::size(Board board) const {
  std::shared_lock lock(mutex_);
  return indexOf(board).size();
}

std::vector<RankedAccount> MemoryBoards::rows(const RankIndex& index, std::int64_t firstPlace, std::int64_t count,
                                              std::int64_t mayLackCard) const {
  static const BoardCard kNone;
  std::vector<RankedAccount> entries;
  for (const auto& key : index.fromPlace(firstPlace, count)) {
    const auto found = cards_.find(key.id);
    // Only the one excused account may go without a card and gets the empty one; for any other,
    // index and cards have drifted apart, which is a programming error.
    if (found == cards_.end() && key.id != mayLackCard) throw std::logic_error("board lists an account without a card");
    const BoardCard& card = found == cards_.end() ? kNone : found->second;
    entries.push_back(
        {key.id, card.nickname, card.face, key.value, firstPlace + static_cast<std::int64_t>(entries.size())});
  }
  return entries;
}

}  // namespace updraft::server
