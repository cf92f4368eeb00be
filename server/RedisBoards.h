#pragma once

#include "server/Boards.h"
#include "server/Redis.h"

#include <atomic>
#include <string>

namespace updraft::server {

// The boards in a Redis server, shared by every server process on the same database: one
// sorted set per board, ordered by value and then by when it was reached, a hash from account
// to its member in each set, and a hash of cards. The keys are named after the database, so
// several games can share one Redis. Redis may lose everything (it keeps nothing on disk in
// this use): the boards then count as incomplete until they are filled again. Each unsettled
// account counts its transactions under way.
class RedisBoards final : public Boards {
 public:
  RedisBoards(redis::Client& redis, const std::string& database);

  void set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) override;
  void remove(Board board, std::int64_t id, std::int64_t order) override;
  std::optional<RankIndex::Key> keyOf(Board board, std::int64_t id) const override;
  void setCard(std::int64_t id, const std::optional<BoardCard>& card) override;
  std::optional<BoardCard> cardOf(std::int64_t id) const override;

  void apply(const BoardChanges& changes) override;
  bool complete() const override { return complete_; }
  void markComplete() override;
  void markUnsettled(const std::vector<std::int64_t>& ids) override;
  void settle(const std::vector<std::int64_t>& ids, const BoardChanges& committed) override;
  std::vector<std::int64_t> unsettled() const override;
  void forgetUnsettled(std::int64_t id) override;
  // Forgets both boards and every card.
  void clear();

  std::vector<RankedAccount> top(Board board, int count) const override;
  std::vector<RankedAccount> around(Board board, std::int64_t id, int before, int after) const override;
  std::vector<RankedAccount> aroundAssuming(Board board, const RankIndex::Key& assumed, int before, int after) override;
  std::vector<RankedAccount> bottom(Board board, int count) const override;
  std::int64_t size(Board board) const override;

 private:
  std::vector<redis::Reply> run(const std::vector<redis::Command>& commands) const { return redis_.run(commands); }
  redis::Command placeCommand(Board board, const RankIndex::Key& key, bool onlyIfLater) const;
  // Without an order the account is forgotten, as if never on the board.
  redis::Command removeCommand(Board board, std::int64_t id, std::optional<std::int64_t> order, bool onlyIfLater) const;
  void addApply(std::vector<redis::Command>& commands, const BoardChanges& changes) const;
  void runOrMarkIncomplete(const std::vector<redis::Command>& commands);
  // `mayLackCard` is an account whose card may not be on the boards yet (0 for none).
  std::vector<RankedAccount> rows(Board board, const std::vector<std::string>& range,
                                  std::int64_t mayLackCard = 0) const;
  const std::string& setKey(Board board) const;
  const std::string& membersKey(Board board) const;

  const std::string scoreKey_, goldKey_, scoreMembersKey_, goldMembersKey_, cardsKey_, completeKey_, unsettledKey_;
  redis::Client& redis_;
  std::atomic<bool> complete_ = false;
};

}  // namespace updraft::server
