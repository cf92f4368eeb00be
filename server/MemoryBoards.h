#pragma once

#include "server/Boards.h"
#include "server/RankIndex.h"

#include <atomic>
#include <shared_mutex>
#include <unordered_map>

namespace updraft::server {

// The boards in this process's memory: queries share a lock, changes take it alone.
class MemoryBoards final : public Boards {
 public:
  using Cards = std::unordered_map<std::int64_t, BoardCard>;

  // Takes boards built elsewhere (at start-up, each on a thread of its own) in place of these.
  void adopt(RankIndex score, RankIndex gold, Cards cards);

  void set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) override;
  void remove(Board board, std::int64_t id, std::int64_t order) override;
  std::optional<RankIndex::Key> keyOf(Board board, std::int64_t id) const override;
  void setCard(std::int64_t id, const std::optional<BoardCard>& card) override;
  std::optional<BoardCard> cardOf(std::int64_t id) const override;

  void apply(const BoardChanges& changes) override;
  bool complete() const override { return complete_; }
  void markComplete() override { complete_ = true; }

  std::vector<RankedAccount> top(Board board, int count) const override;
  std::vector<RankedAccount> around(Board board, std::int64_t id, int before, int after) const override;
  std::vector<RankedAccount> aroundAssuming(Board board, const RankIndex::Key& assumed, int before, int after) override;
  std::vector<RankedAccount> bottom(Board board, int count) const override;
  std::int64_t size(Board board) const override;

 private:
  // When accounts were taken off a board, for the changes reached before that arriving later.
  using Removed = std::unordered_map<std::int64_t, std::int64_t>;

  RankIndex& indexOf(Board board) { return board == Board::Score ? score_ : gold_; }
  Removed& removedFrom(Board board) { return board == Board::Score ? scoreRemoved_ : goldRemoved_; }
  // The order of what the board holds of the account, placed or removed; callers hold the lock.
  std::optional<std::int64_t> heldOrder(Board board, std::int64_t id);
  const RankIndex& indexOf(Board board) const { return board == Board::Score ? score_ : gold_; }
  // Callers hold the lock.
  // `mayLackCard` is an account whose card may not be on the boards yet (0 for none).
  std::vector<RankedAccount> aroundLocked(const RankIndex& index, std::int64_t id, int before, int after,
                                          std::int64_t mayLackCard = 0) const;
  std::vector<RankedAccount> rows(const RankIndex& index, std::int64_t firstPlace, std::int64_t count,
                                  std::int64_t mayLackCard = 0) const;

  mutable std::shared_mutex mutex_;
  RankIndex score_;
  RankIndex gold_;
  Removed scoreRemoved_;
  Removed goldRemoved_;
  Cards cards_;
  std::atomic<bool> complete_ = false;
};

}  // namespace updraft::server
