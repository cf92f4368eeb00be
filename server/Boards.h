#pragma once

#include "server/RankIndex.h"
#include "server/Storage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace updraft::server {

// What a board row shows besides the value.
struct BoardCard {
  std::string nickname;
  int face = 1;
};

// What one transaction changes on the boards.
struct BoardChanges {
  struct Place {
    Board board = Board::Score;
    RankIndex::Key key;  // key.id is the account
  };
  std::vector<std::pair<std::int64_t, BoardCard>> cards;
  std::vector<Place> places;
  bool empty() const { return cards.empty() && places.empty(); }
};

// The score and gold boards with the names and faces shown on them, shared by every request:
// changes come from the one writer, queries from any thread.
class Boards {
public:
  virtual ~Boards() = default;

  // An absent key takes the account off the board.
  virtual void set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) = 0;
  virtual std::optional<RankIndex::Key> keyOf(Board board, std::int64_t id) const = 0;
  // An absent card forgets the account's name and face.
  virtual void setCard(std::int64_t id, const std::optional<BoardCard>& card) = 0;
  virtual std::optional<BoardCard> cardOf(std::int64_t id) const = 0;

  // Changes a store has committed or is about to commit, cards first. A place is taken only
  // when it was reached later than the one the board holds, so what is loaded from a database
  // snapshot never undoes a later change. Boards that cannot take the changes count as
  // incomplete from then on instead of failing: they are filled again from the database.
  virtual void apply(const BoardChanges& changes) = 0;
  // Whether the boards hold every account (false when new or emptied): a store fills them
  // from its database, then marks them complete.
  virtual bool complete() const = 0;
  virtual void markComplete() = 0;

  // Accounts whose changes reach the boards before their transaction has ended (it holds the
  // account's lock meanwhile, so the boards change in the order the database does). Boards that
  // outlive the process keep these marks until the transaction is settled, so an instance
  // starting after a crash between the two finds and puts right what may disagree; boards in
  // memory vanish with the process and need none.
  virtual void markUnsettled(const std::vector<std::int64_t>& /*ids*/) {}
  virtual void settle(const std::vector<std::int64_t>& /*ids*/) {}
  virtual std::vector<std::int64_t> unsettled() const { return {}; }
  // Drops the account's marks, once what the boards show of it was put right.
  virtual void forgetUnsettled(std::int64_t /*id*/) {}

  // The queries of StorageTransaction, answered from the boards alone.
  virtual std::vector<RankedAccount> top(Board board, int count) const = 0;
  virtual std::vector<RankedAccount> around(Board board, std::int64_t id, int before,
                                            int after) const = 0;
  virtual std::vector<RankedAccount> bottom(Board board, int count) const = 0;
  virtual std::int64_t size(Board board) const = 0;
};

}  // namespace updraft::server
