#pragma once

#include "server/RankIndex.h"
#include "server/Storage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace updraft::server {

// What a board row shows besides the value. `order` says when it was set, as a place's
// `reached` does: a card set later wins, whatever order the changes arrive in.
struct BoardCard {
  std::string nickname;
  int face = 1;
  std::int64_t order = 0;
};

// What one transaction changes on the boards.
struct BoardChanges {
  struct Place {
    Board board = Board::Score;
    RankIndex::Key key;  // key.id is the account
  };
  // An account taken off a board (by moderation) at `order`, drawn like a place's `reached`: a
  // place reached before it, arriving late, does not put the account back.
  struct Removal {
    Board board = Board::Score;
    std::int64_t id = 0;
    std::int64_t order = 0;
  };
  std::vector<std::pair<std::int64_t, BoardCard>> cards;
  std::vector<Place> places;
  // After the places.
  std::vector<Removal> removals;
  bool empty() const { return cards.empty() && places.empty() && removals.empty(); }
};

// The score and gold boards with the names and faces shown on them, shared by every request:
// changes come from the one writer, queries from any thread.
class Boards {
 public:
  virtual ~Boards() = default;

  // An absent key takes the account off the board.
  virtual void set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) = 0;
  // Takes the account off the board whatever it holds, and remembers when: changes reached
  // before `order` that arrive afterwards are ignored.
  virtual void remove(Board board, std::int64_t id, std::int64_t order) = 0;
  virtual std::optional<RankIndex::Key> keyOf(Board board, std::int64_t id) const = 0;
  // An absent card forgets the account's name and face.
  virtual void setCard(std::int64_t id, const std::optional<BoardCard>& card) = 0;
  virtual std::optional<BoardCard> cardOf(std::int64_t id) const = 0;

  // Changes a store has committed. A place, removal or card is taken only when it was reached
  // later than the one the board holds, so changes arriving out of order, or loaded from a database
  // snapshot, never undo a later one. Boards that cannot take the changes count as incomplete
  // from then on instead of failing: they are filled again from the database.
  virtual void apply(const BoardChanges& changes) = 0;
  // Whether the boards hold every account (false when new or emptied): a store fills them
  // from its database, then marks them complete.
  virtual bool complete() const = 0;
  virtual void markComplete() = 0;

  // Accounts with a transaction about to commit changes the boards will take after it. Boards
  // that outlive the process keep these marks until the changes have arrived, so an instance
  // starting after a crash between commit and board finds and puts right what may disagree;
  // boards in memory vanish with the process and need none.
  virtual void markUnsettled(const std::vector<std::int64_t>& /*ids*/) {}
  // Takes what the marked accounts' transactions committed (nothing when they did not) and
  // drops their marks.
  virtual void settle(const std::vector<std::int64_t>& /*ids*/, const BoardChanges& committed) { apply(committed); }
  virtual std::vector<std::int64_t> unsettled() const { return {}; }
  // Drops the account's marks, once what the boards show of it was put right.
  virtual void forgetUnsettled(std::int64_t /*id*/) {}

  // The rows around the account as they will be once `assumed` (its place, which a transaction
  // under way is about to commit) is on the board; to everyone else the board stays as it is.
  // The account's own row may come without its name and face (a new account's card is not on
  // the boards yet either): the caller shows its own.
  virtual std::vector<RankedAccount> aroundAssuming(Board board, const RankIndex::Key& assumed, int before,
                                                    int after) = 0;

  // The queries of StorageTransaction, answered from the boards alone.
  virtual std::vector<RankedAccount> top(Board board, int count) const = 0;
  virtual std::vector<RankedAccount> around(Board board, std::int64_t id, int before, int after) const = 0;
  virtual std::vector<RankedAccount> bottom(Board board, int count) const = 0;
  virtual std::int64_t size(Board board) const = 0;
};

}  // namespace updraft::server
