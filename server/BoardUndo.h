#pragma once

#include "server/Boards.h"

#include <cstddef>
#include <vector>

namespace updraft::server {

// Changes one writer makes to the boards, kept so that a failed request or batch can put the
// boards back as they were at a mark.
class BoardUndo {
 public:
  explicit BoardUndo(Boards& boards) : boards_(boards) {}

  void set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key);
  void setCard(std::int64_t id, const std::optional<BoardCard>& card);

  std::size_t mark() const { return changes_.size(); }
  // Undoes every change after the mark, newest first.
  void rollBackTo(std::size_t mark);
  // Keeps every change so far.
  void forget() { changes_.clear(); }

 private:
  struct Change {
    std::optional<Board> board;  // absent for a card
    std::int64_t id = 0;
    std::optional<RankIndex::Key> key;
    std::optional<BoardCard> card;
  };

  Boards& boards_;
  std::vector<Change> changes_;
};

}  // namespace updraft::server
