#include "server/RedisBoards.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace updraft::server {

namespace {

// Moves an account to a member of a board set, or takes it off. With "later" a member reached
// no later than the one held is ignored: members start with the order, padded to one width, so
// text order is reach order. A removal holds its order in place of a member ("ORDER:-", in no
// set), so that a place reached before it cannot put the account back; "forget" holds nothing.
constexpr const char* kPlace = R"lua(
local held = redis.call('HGET', KEYS[2], ARGV[1])
if held and ARGV[4] == 'later' and held >= ARGV[3] then return 0 end
if held then redis.call('ZREM', KEYS[1], held) end
if ARGV[4] == 'forget' then
  redis.call('HDEL', KEYS[2], ARGV[1])
  return 1
end
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
if string.sub(ARGV[3], -1) ~= '-' then redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3]) end
return 1
)lua";

// Sets a card; with "later" a card set no later than the one held is ignored (cards start with
// their order, padded like members).
constexpr const char* kCard = R"lua(
local held = redis.call('HGET', KEYS[1], ARGV[1])
if held and ARGV[3] == 'later' and string.sub(held, 1, 20) >= string.sub(ARGV[2], 1, 20) then return 0 end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
return 1
)lua";

// One transaction of the account has ended; the mark goes with the last.
constexpr const char* kSettle = R"lua(
if redis.call('HINCRBY', KEYS[1], ARGV[1], -1) <= 0 then redis.call('HDEL', KEYS[1], ARGV[1]) end
return 1
)lua";

constexpr const char* kKeyOf = R"lua(
local held = redis.call('HGET', KEYS[2], ARGV[1])
if not held or string.sub(held, -1) == '-' then return false end
return {held, redis.call('ZSCORE', KEYS[1], held)}
)lua";

// Rows of one board with their cards: the first place's index, then id, score and card of each.
// With ARGV[5] and ARGV[6] (score and member) the account of "around" is counted there instead
// of where it is, and put back before the script ends: no one else ever sees it moved.
constexpr const char* kRows = R"lua(
local held, heldScore
if ARGV[5] then
  held = redis.call('HGET', KEYS[2], ARGV[2])
  heldScore = held and redis.call('ZSCORE', KEYS[1], held)
  if heldScore then redis.call('ZREM', KEYS[1], held) end
  redis.call('ZADD', KEYS[1], ARGV[5], ARGV[6])
end
local function rows()
  local first, last
  if ARGV[1] == 'around' then
    local member = ARGV[6] or redis.call('HGET', KEYS[2], ARGV[2])
    if not member then return {} end
    local rank = redis.call('ZRANK', KEYS[1], member)
    if not rank then return {} end
    first = math.max(0, rank - tonumber(ARGV[3]))
    last = rank + tonumber(ARGV[4])
  elseif ARGV[1] == 'top' then
    first = 0
    last = tonumber(ARGV[2]) - 1
  else
    local size = redis.call('ZCARD', KEYS[1])
    first = math.max(0, size - tonumber(ARGV[2]))
    last = size - 1
  end
  if last < first then return {} end
  local members = redis.call('ZRANGE', KEYS[1], first, last, 'WITHSCORES')
  local found = {first}
  for i = 1, #members, 2 do
    local id = string.match(members[i], ':(%d+)$')
    found[#found + 1] = id
    found[#found + 1] = members[i + 1]
    found[#found + 1] = redis.call('HGET', KEYS[3], id) or ''
  end
  return found
end
local found = rows()
if ARGV[5] then
  redis.call('ZREM', KEYS[1], ARGV[6])
  if heldScore then redis.call('ZADD', KEYS[1], heldScore, held) end
end
return found
)lua";

// to_chars() writes the shortest text that reads back as the same double, so a value survives the
// trip through Redis unchanged.
std::string number(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Sets order best first, so a higher value has the lower score.
std::string memberOf(const RankIndex::Key& key) {
  char text[48];
  std::snprintf(text, sizeof text, "%020lld:%lld", static_cast<long long>(key.reached), static_cast<long long>(key.id));
  return text;
}

std::string removalOf(std::int64_t order) {
  char text[32];
  std::snprintf(text, sizeof text, "%020lld:-", static_cast<long long>(order));
  return text;
}

// "order:face:nickname", the order padded so that text order is set order.
std::string cardText(const BoardCard& card) {
  char order[24];
  std::snprintf(order, sizeof order, "%020lld:", static_cast<long long>(card.order));
  return order + std::to_string(card.face) + ":" + card.nickname;
}

std::optional<BoardCard> parseCard(const std::string& text) {
  const auto first = text.find(':');
  if (first == std::string::npos) return std::nullopt;
  const auto second = text.find(':', first + 1);
  if (second == std::string::npos) return std::nullopt;
  return BoardCard{text.substr(second + 1), std::atoi(text.substr(first + 1, second - first - 1).c_str()),
                   std::strtoll(text.c_str(), nullptr, 10)};
}

}  // namespace

RedisBoards::RedisBoards(redis::Client& redis, const std::string& database)
    : scoreKey_("updraft:" + database + ":board:score"),
      goldKey_("updraft:" + database + ":board:gold"),
      scoreMembersKey_("updraft:" + database + ":members:score"),
      goldMembersKey_("updraft:" + database + ":members:gold"),
      // Cards carry their order since the second layout: boards of the first are filled again.
      cardsKey_("updraft:" + database + ":cards:2"),
      completeKey_("updraft:" + database + ":complete:2"),
      unsettledKey_("updraft:" + database + ":unsettled"),
      redis_(redis) {
  // A new connection may follow a Redis that restarted empty.
  redis_.onConnect([this](redis::Connection& connection) {
    if (connection.run({"EXISTS", completeKey_}).integer() == 0) complete_ = false;
  });
  complete_ = run({{"EXISTS", completeKey_}}).front().integer() == 1;
}

const std::string& RedisBoards::setKey(Board board) const { return board == Board::Score ? scoreKey_ : goldKey_; }

const std::string& RedisBoards::membersKey(Board board) const {
  return board == Board::Score ? scoreMembersKey_ : goldMembersKey_;
}

redis::Command RedisBoards::placeCommand(Board board, const RankIndex::Key& key, bool onlyIfLater) const {
  return {"EVAL",
          kPlace,
          "2",
          setKey(board),
          membersKey(board),
          std::to_string(key.id),
          number(-key.value),
          memberOf(key),
          onlyIfLater ? "later" : "always"};
}

redis::Command RedisBoards::removeCommand(Board board, std::int64_t id, std::optional<std::int64_t> order,
                                          bool onlyIfLater) const {
  return {"EVAL",
          kPlace,
          "2",
          setKey(board),
          membersKey(board),
          std::to_string(id),
          "0",
          order ? removalOf(*order) : "",
          order ? (onlyIfLater ? "later" : "always") : "forget"};
}

void RedisBoards::set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) {
  run({key ? placeCommand(board, *key, false) : removeCommand(board, id, std::nullopt, false)});
}

void RedisBoards::remove(Board board, std::int64_t id, std::int64_t order) {
  run({removeCommand(board, id, order, false)});
}

std::optional<RankIndex::Key> RedisBoards::keyOf(Board board, std::int64_t id) const {
  const auto reply = run({{"EVAL", kKeyOf, "2", setKey(board), membersKey(board), std::to_string(id)}}).front();
  if (reply.isNil()) return std::nullopt;
  const std::string member = reply.element(0).text();
  return RankIndex::Key{-std::strtod(reply.element(1).text().c_str(), nullptr),
                        std::strtoll(member.c_str(), nullptr, 10), id};
}

void RedisBoards::setCard(std::int64_t id, const std::optional<BoardCard>& card) {
  if (card) {
    run({{"HSET", cardsKey_, std::to_string(id), cardText(*card)}});
  } else {
    // The account must be off both boards first, since rows() throws on a listed account without a
    // card.
    run({{"HDEL", cardsKey_, std::to_string(id)}});
  }
}

std::optional<BoardCard> RedisBoards::cardOf(std::int64_t id) const {
  const auto reply = run({{"HGET", cardsKey_, std::to_string(id)}}).front();
  if (reply.isNil()) return std::nullopt;
  return parseCard(reply.text());
}

void RedisBoards::addApply(std::vector<redis::Command>& commands, const BoardChanges& changes) const {
  for (const auto& [id, card] : changes.cards) {
    commands.push_back({"EVAL", kCard, "1", cardsKey_, std::to_string(id), cardText(card), "later"});
  }
  for (const auto& place : changes.places) commands.push_back(placeCommand(place.board, place.key, true));
  for (const auto& removal : changes.removals) {
    commands.push_back(removeCommand(removal.board, removal.id, removal.order, true));
  }
}

void RedisBoards::apply(const BoardChanges& changes) {
  std::vector<redis::Command> commands;
  addApply(commands, changes);
  runOrMarkIncomplete(commands);
}

void RedisBoards::runOrMarkIncomplete(const std::vector<redis::Command>& commands) {
  if (commands.empty()) return;
  try {
    run(commands);
  } catch (const redis::Error&) {
    // The boards miss these changes: they are filled again once Redis answers.
    complete_ = false;
  }
}

void RedisBoards::markComplete() {
  // Redis first: if this throws, complete_ keeps its old value.
  run({{"SET", completeKey_, "1"}});
  complete_ = true;
}

void RedisBoards::markUnsettled(const std::vector<std::int64_t>& ids) {
  std::vector<redis::Command> commands;
  for (const auto id : ids) commands.push_back({"HINCRBY", unsettledKey_, std::to_string(id), "1"});
  // Unmarked, the changes are not lost either: the boards are filled again.
  runOrMarkIncomplete(commands);
}

void RedisBoards::settle(const std::vector<std::int64_t>& ids, const BoardChanges& committed) {
  // The changes and the marks' end in one round trip: a mark goes only with what it guarded.
  std::vector<redis::Command> commands;
  addApply(commands, committed);
  for (const auto id : ids) commands.push_back({"EVAL", kSettle, "1", unsettledKey_, std::to_string(id)});
  runOrMarkIncomplete(commands);
}

void RedisBoards::forgetUnsettled(std::int64_t id) { run({{"HDEL", unsettledKey_, std::to_string(id)}}); }

std::vector<std::int64_t> RedisBoards::unsettled() const {
  const auto reply = run({{"HKEYS", unsettledKey_}}).front();
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < reply.size(); ++i)
    ids.push_back(std::strtoll(reply.element(i).text().c_str(), nullptr, 10));
  return ids;
}

void RedisBoards::clear() {
  run({{"DEL", scoreKey_, goldKey_, scoreMembersKey_, goldMembersKey_, cardsKey_, completeKey_}});
  complete_ = false;
}

std::vector<RankedAccount> RedisBoards::rows(Board board, const std::vector<std::string>& range,
                                             std::int64_t mayLackCard) const {
  redis::Command command{"EVAL", kRows, "3", setKey(board), membersKey(board), cardsKey_};
  command.insert(command.end(), range.begin(), range.end());
  const auto reply = run({command}).front();
  std::vector<RankedAccount> entries;
  if (reply.size() == 0) return entries;
  const std::int64_t firstPlace = reply.element(0).integer() + 1;
  for (std::size_t i = 1; i + 2 < reply.size(); i += 3) {
    const std::int64_t id = std::strtoll(reply.element(i).text().c_str(), nullptr, 10);
    auto card = parseCard(reply.element(i + 2).text());
    if (!card && id == mayLackCard) card = BoardCard{};
    if (!card) throw std::logic_error("board lists an account without a card");
    entries.push_back({id, card->nickname, card->face, -std::strtod(reply.element(i + 1).text().c_str(), nullptr),
                       firstPlace + static_cast<std::int64_t>(entries.size())});
  }
  return entries;
}

std::vector<RankedAccount> RedisBoards::top(Board board, int count) const {
  return rows(board, {"top", std::to_string(count)});
}

std::vector<RankedAccount> RedisBoards::around(Board board, std::int64_t id, int before, int after) const {
  return rows(board, {"around", std::to_string(id), std::to_string(before), std::to_string(after)});
}

std::vector<RankedAccount> RedisBoards::aroundAssuming(Board board, const RankIndex::Key& assumed, int before,
                                                       int after) {
  return rows(board,
              {"around", std::to_string(assumed.id), std::to_string(before), std::to_string(after),
               number(-assumed.value), memberOf(assumed)},
              assumed.id);
}

std::vector<RankedAccount> RedisBoards::bottom(Board board, int count) const {
  // Still best first: of 10 accounts, a count of 3 gives places 8, 9 and 10.
  return rows(board, {"bottom", std::to_string(count)});
}

std::int64_t RedisBoards::size(Board board) const { return run({{"ZCARD", setKey(board)}}).front().integer(); }

}  // namespace updraft::server
