#include "server/RedisBoards.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace updraft::server {

namespace {

// Moves an account to a member of a board set, or takes it off. With "later" a member reached
// no later than the one held is ignored: members start with the order, padded to one width, so
// text order is reach order.
constexpr const char* kPlace = R"lua(
local held = redis.call('HGET', KEYS[2], ARGV[1])
if held and ARGV[4] == 'later' and held >= ARGV[3] then return 0 end
if held then redis.call('ZREM', KEYS[1], held) end
if ARGV[4] == 'remove' then
  redis.call('HDEL', KEYS[2], ARGV[1])
  return 1
end
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return 1
)lua";

// One transaction of the account has ended; the mark goes with the last.
constexpr const char* kSettle = R"lua(
if redis.call('HINCRBY', KEYS[1], ARGV[1], -1) <= 0 then redis.call('HDEL', KEYS[1], ARGV[1]) end
return 1
)lua";

constexpr const char* kKeyOf = R"lua(
local held = redis.call('HGET', KEYS[2], ARGV[1])
if not held then return false end
return {held, redis.call('ZSCORE', KEYS[1], held)}
)lua";

// Rows of one board with their cards: the first place's index, then id, score and card of each.
constexpr const char* kRows = R"lua(
local first, last
if ARGV[1] == 'around' then
  local held = redis.call('HGET', KEYS[2], ARGV[2])
  if not held then return {} end
  local rank = redis.call('ZRANK', KEYS[1], held)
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
local rows = {first}
for i = 1, #members, 2 do
  local id = string.match(members[i], ':(%d+)$')
  rows[#rows + 1] = id
  rows[#rows + 1] = members[i + 1]
  rows[#rows + 1] = redis.call('HGET', KEYS[3], id) or ''
end
return rows
)lua";

std::string number(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Sets order best first, so a higher value has the lower score.
std::string memberOf(const RankIndex::Key& key) {
  char text[48];
  std::snprintf(text, sizeof text, "%020lld:%lld", static_cast<long long>(key.reached),
                static_cast<long long>(key.id));
  return text;
}

std::string cardText(const BoardCard& card) { return std::to_string(card.face) + ":" + card.nickname; }

std::optional<BoardCard> parseCard(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  return BoardCard{text.substr(colon + 1), std::atoi(text.substr(0, colon).c_str())};
}

}  // namespace

RedisBoards::RedisBoards(redis::Client& redis, const std::string& database)
    : scoreKey_("updraft:" + database + ":board:score"),
      goldKey_("updraft:" + database + ":board:gold"),
      scoreMembersKey_("updraft:" + database + ":members:score"),
      goldMembersKey_("updraft:" + database + ":members:gold"),
      cardsKey_("updraft:" + database + ":cards"),
      completeKey_("updraft:" + database + ":complete"),
      unsettledKey_("updraft:" + database + ":unsettled"),
      redis_(redis) {
  // A new connection may follow a Redis that restarted empty.
  redis_.onConnect([this](redis::Connection& connection) {
    if (connection.run({"EXISTS", completeKey_}).integer() == 0) complete_ = false;
  });
  complete_ = run({{"EXISTS", completeKey_}}).front().integer() == 1;
}

const std::string& RedisBoards::setKey(Board board) const {
  return board == Board::Score ? scoreKey_ : goldKey_;
}

const std::string& RedisBoards::membersKey(Board board) const {
  return board == Board::Score ? scoreMembersKey_ : goldMembersKey_;
}

redis::Command RedisBoards::placeCommand(Board board, const RankIndex::Key& key,
                                         bool onlyIfLater) const {
  return {"EVAL", kPlace, "2", setKey(board), membersKey(board), std::to_string(key.id),
          number(-key.value), memberOf(key), onlyIfLater ? "later" : "always"};
}

void RedisBoards::set(Board board, std::int64_t id, const std::optional<RankIndex::Key>& key) {
  if (key) {
    run({placeCommand(board, *key, false)});
  } else {
    run({{"EVAL", kPlace, "2", setKey(board), membersKey(board), std::to_string(id), "0", "", "remove"}});
  }
}

std::optional<RankIndex::Key> RedisBoards::keyOf(Board board, std::int64_t id) const {
  const auto reply =
      run({{"EVAL", kKeyOf, "2", setKey(board), membersKey(board), std::to_string(id)}}).front();
  if (reply.isNil()) return std::nullopt;
  const std::string member = reply.element(0).text();
  return RankIndex::Key{-std::strtod(reply.element(1).text().c_str(), nullptr),
                        std::strtoll(member.c_str(), nullptr, 10), id};
}

void RedisBoards::setCard(std::int64_t id, const std::optional<BoardCard>& card) {
  if (card) {
    run({{"HSET", cardsKey_, std::to_string(id), cardText(*card)}});
  } else {
    run({{"HDEL", cardsKey_, std::to_string(id)}});
  }
}

std::optional<BoardCard> RedisBoards::cardOf(std::int64_t id) const {
  const auto reply = run({{"HGET", cardsKey_, std::to_string(id)}}).front();
  if (reply.isNil()) return std::nullopt;
  return parseCard(reply.text());
}

void RedisBoards::apply(const BoardChanges& changes) {
  std::vector<redis::Command> commands;
  commands.reserve(changes.cards.size() + changes.places.size());
  for (const auto& [id, card] : changes.cards) {
    commands.push_back({"HSET", cardsKey_, std::to_string(id), cardText(card)});
  }
  for (const auto& place : changes.places) commands.push_back(placeCommand(place.board, place.key, true));
  try {
    run(commands);
  } catch (const redis::Error&) {
    // The boards miss these changes: they are filled again once Redis answers.
    complete_ = false;
  }
}

void RedisBoards::markComplete() {
  run({{"SET", completeKey_, "1"}});
  complete_ = true;
}

void RedisBoards::markUnsettled(const std::vector<std::int64_t>& ids) {
  std::vector<redis::Command> commands;
  for (const auto id : ids) commands.push_back({"HINCRBY", unsettledKey_, std::to_string(id), "1"});
  if (commands.empty()) return;
  try {
    run(commands);
  } catch (const redis::Error&) {
    // As when changes cannot be applied: the boards are filled again once Redis answers.
    complete_ = false;
  }
}

void RedisBoards::settle(const std::vector<std::int64_t>& ids) {
  std::vector<redis::Command> commands;
  for (const auto id : ids) commands.push_back({"EVAL", kSettle, "1", unsettledKey_, std::to_string(id)});
  if (commands.empty()) return;
  try {
    run(commands);
  } catch (const redis::Error&) {
    // A mark left behind costs a needless check at the next start, nothing more.
  }
}

void RedisBoards::forgetUnsettled(std::int64_t id) { run({{"HDEL", unsettledKey_, std::to_string(id)}}); }

std::vector<std::int64_t> RedisBoards::unsettled() const {
  const auto reply = run({{"HKEYS", unsettledKey_}}).front();
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < reply.size(); ++i) ids.push_back(std::strtoll(reply.element(i).text().c_str(), nullptr, 10));
  return ids;
}

void RedisBoards::clear() {
  run({{"DEL", scoreKey_, goldKey_, scoreMembersKey_, goldMembersKey_, cardsKey_, completeKey_}});
  complete_ = false;
}

std::vector<RankedAccount> RedisBoards::rows(Board board, const std::vector<std::string>& range) const {
  redis::Command command{"EVAL", kRows, "3", setKey(board), membersKey(board), cardsKey_};
  command.insert(command.end(), range.begin(), range.end());
  const auto reply = run({command}).front();
  std::vector<RankedAccount> entries;
  if (reply.size() == 0) return entries;
  const std::int64_t firstPlace = reply.element(0).integer() + 1;
  for (std::size_t i = 1; i + 2 < reply.size(); i += 3) {
    const auto card = parseCard(reply.element(i + 2).text());
    if (!card) throw std::logic_error("board lists an account without a card");
    entries.push_back({std::strtoll(reply.element(i).text().c_str(), nullptr, 10), card->nickname,
                       card->face, -std::strtod(reply.element(i + 1).text().c_str(), nullptr),
                       firstPlace + static_cast<std::int64_t>(entries.size())});
  }
  return entries;
}

std::vector<RankedAccount> RedisBoards::top(Board board, int count) const {
  return rows(board, {"top", std::to_string(count)});
}

std::vector<RankedAccount> RedisBoards::around(Board board, std::int64_t id, int before,
                                               int after) const {
  return rows(board, {"around", std::to_string(id), std::to_string(before), std::to_string(after)});
}

std::vector<RankedAccount> RedisBoards::bottom(Board board, int count) const {
  return rows(board, {"bottom", std::to_string(count)});
}

std::int64_t RedisBoards::size(Board board) const {
  return run({{"ZCARD", setKey(board)}}).front().integer();
}

}  // namespace updraft::server
