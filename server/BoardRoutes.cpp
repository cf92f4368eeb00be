#include "server/ApiError.h"
#include "server/Blocks.h"
#include "server/Payload.h"
#include "server/Route.h"

#include <nlohmann/json.hpp>

namespace updraft::server {

namespace {

constexpr int kTopCount = 10;
constexpr int kBoardNeighbours = 2;

// A player with no run yet has no place on the score board: it is shown just below the last
// place, with a score of 0, under the players who hold the last places.
std::vector<RankedAccount> aroundPlayer(StorageTransaction& tx, Board board, std::int64_t id,
                                        int neighbours) {
  auto entries = tx.around(board, id, neighbours, neighbours);
  if (!entries.empty()) return entries;
  const auto account = tx.account(id);
  entries = tx.bottom(board, neighbours);
  entries.push_back(RankedAccount{id, account->nickname, account->face, 0.0, tx.boardSize(board) + 1});
  return entries;
}

nlohmann::json gameOver(Call& call, const RouteContext& context) {
  const auto& limits = context.settings.limits;
  const double score = numberField(call.payload, "score", 0.0, limits.maxScore);
  const auto gold = integerField(call.payload, "gold", 0, limits.maxGoldPerCommit);
  call.tx.addGold(call.accountId, gold);
  call.tx.raiseBestScore(call.accountId, score);
  return {
      {"userRank", rankBlock(aroundPlayer(call.tx, Board::Score, call.accountId, 1))},
      {"user", userBlock(call.tx, call.accountId)},
  };
}

nlohmann::json ranking(Call& call) {
  const auto board = static_cast<Board>(integerField(call.payload, "type", 1, 2));
  return {
      {"rankTop", rankBlock(call.tx.top(board, kTopCount))},
      {"rankUser", rankBlock(aroundPlayer(call.tx, board, call.accountId, kBoardNeighbours))},
  };
}

}  // namespace

std::vector<Route> boardRoutes(const RouteContext& context) {
  return {
      {"/kwo/game_over", true, true, [context](Call& call) { return gameOver(call, context); }},
      {"/kwo/ranking", true, true, ranking},
  };
}

}  // namespace updraft::server
