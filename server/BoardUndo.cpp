/*
 * Each write goes through to the boards at once, after the value it replaces has been logged, so a
 * rollback only has to put the logged values back from the end.
 */
#include "server/BoardUndo.h"

namespace updraft::server {

void BoardUndo::set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) {
  changes_.push_back({board, id, boards_.keyOf(board, id), std::nullopt});
  boards_.set(board, id, key);
}

void BoardUndo::setCard(std::int64_t id, const std::optional<BoardCard>& card) {
  changes_.push_back({std::nullopt, id, std::nullopt, boards_.cardOf(id)});
  boards_.setCard(id, card);
}

void BoardUndo::rollBackTo(std::size_t mark) {
  while (changes_.size() > mark) {
    const Change& change = changes_.back();
    if (change.board) {
      boards_.set(*change.board, change.id, change.key);
    } else {
      boards_.setCard(change.id, change.card);
    }
    // Popped only after the old value is back, because change refers into the vector.
    changes_.pop_back();
  }
}

}  // namespace updraft::server
