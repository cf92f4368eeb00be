/*
 * Talks to Redis through hiredis, from parsing the address to sharing a few connections among
 * threads. Client::run() queues its command list; a caller that finds fewer than kMaxConnections
 * round trips under way takes the whole queue to send(), which leases a connection and deals the
 * answers back in order. Connection appends all commands before it reads the first answer, and
 * replaces a script it has sent before by its digest. mutex_ guards the queue and the count of
 * senders, and is released during the round trip.
 */
#include "server/Redis.h"

#include <hiredis.h>
#include <openssl/sha.h>

#include <charconv>
#include <cstdio>

namespace updraft::server::redis {

std::optional<Address> parseUrl(std::string_view url) {
  constexpr std::string_view kSocketScheme = "unix://";
  if (url.substr(0, kSocketScheme.size()) == kSocketScheme) {
    const auto path = url.substr(kSocketScheme.size());
    // A lone "/" names no file, so at least one more character is required.
    if (path.size() < 2 || path.front() != '/') return std::nullopt;
    Address address;
    address.socket = std::string(path);
    return address;
  }
  constexpr std::string_view kScheme = "redis://";
  if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  const auto rest = url.substr(kScheme.size());
  // The last colon splits host from port, so the host may hold colons itself: "a:b:6380" gives
  // "a:b" and 6380.
  const auto colon = rest.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  Address address;
  address.host = std::string(rest.substr(0, colon));
  const auto port = rest.substr(colon + 1);
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
  // from_chars() stops at the first character that is no digit: "63x" parses as 63, and only the
  // comparison of end refuses it.
  if (error != std::errc() || end != port.data() + port.size() || address.port < 1 || address.port > 65535) {
    return std::nullopt;
  }
  return address;
}

Reply::Reply(redisReply* reply) : owner_(reply, freeReplyObject), reply_(reply) {}

// An element shares ownership of the whole answer, because freeing the root frees its elements
// too. It thus stays valid after the Reply it was taken from is gone.
Reply::Reply(std::shared_ptr<redisReply> owner, redisReply* reply) : owner_(std::move(owner)), reply_(reply) {}

bool Reply::isNil() const { return reply_->type == REDIS_REPLY_NIL; }

bool Reply::isError() const { return reply_->type == REDIS_REPLY_ERROR; }

std::string Reply::error() const { return isError() ? std::string(reply_->str, reply_->len) : std::string(); }

std::int64_t Reply::integer() const {
  if (reply_->type != REDIS_REPLY_INTEGER) throw Error("Redis answered something else than a number");
  return reply_->integer;
}

std::string Reply::text() const {
  if (reply_->type != REDIS_REPLY_STRING && reply_->type != REDIS_REPLY_STATUS) {
    throw Error("Redis answered something else than text");
  }
  return std::string(reply_->str, reply_->len);
}

// Gives 0 for anything but an array, so element() throws on a number or a text as well.
std::size_t Reply::size() const { return reply_->type == REDIS_REPLY_ARRAY ? reply_->elements : 0; }

Reply Reply::element(std::size_t index) const {
  if (index >= size()) throw Error("Redis answered a shorter list");
  return Reply(owner_, reply_->element[index]);
}

Connection::Connection(const Address& address) {
  // Two seconds, used for connecting and then again for each wait on the socket.
  const timeval timeout{2, 0};
  context_ = address.socket.empty() ? redisConnectWithTimeout(address.host.c_str(), address.port, timeout)
                                    : redisConnectUnixWithTimeout(address.socket.c_str(), timeout);
  if (!context_ || context_->err) {
    const std::string reason = context_ ? context_->errstr : "out of memory";
    if (context_) redisFree(context_);
    const std::string where =
        address.socket.empty() ? address.host + ":" + std::to_string(address.port) : address.socket;
    throw Error("cannot connect to Redis at " + where + ": " + reason);
  }
  redisSetTimeout(context_, timeout);
}

Connection::~Connection() { redisFree(context_); }

Reply Connection::run(const Command& command) { return pipeline({command}).front(); }

// Returns either the given command or scratch, so the reference holds only until scratch is
// written again.
const Command& Connection::asSent(const Command& command, Command& scratch) {
  if (command.size() < 2 || command[0] != "EVAL") return command;
  const std::string& script = command[1];
  auto digest = digests_.find(script);
  if (digest == digests_.end()) {
    unsigned char sha[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(script.data()), script.size(), sha);
    std::string hex(2 * SHA_DIGEST_LENGTH, '0');
    // Each call writes two digits and a zero, which the next pair overwrites; the last zero lands
    // on the string's own terminator. A byte of 10 becomes "0a".
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) std::snprintf(&hex[static_cast<std::size_t>(2 * i)], 3, "%02x", sha[i]);
    digest = digests_.emplace(script, std::move(hex)).first;
  }
  // Sent whole once; Redis keeps every script it ran until it restarts, which ends this
  // connection too.
  if (held_.insert(digest->second).second) return command;
  scratch = command;
  scratch[0] = "EVALSHA";
  scratch[1] = digest->second;
  return scratch;
}

std::vector<Reply> Connection::pipelineWithRefusals(const std::vector<Command>& commands) {
  Command scratch;
  for (const auto& given : commands) {
    const Command& command = asSent(given, scratch);
    std::vector<const char*> arguments;
    std::vector<std::size_t> lengths;
    for (const auto& argument : command) {
      arguments.push_back(argument.data());
      lengths.push_back(argument.size());
    }
    // hiredis copies the command into its output buffer here, so scratch and the pointer arrays
    // may change for the next one.
    redisAppendCommandArgv(context_, static_cast<int>(arguments.size()), arguments.data(), lengths.data());
  }
  std::vector<Reply> replies;
  replies.reserve(commands.size());
  // The first read also sends what was appended. One answer is read per command, which send()
  // relies on to divide them.
  for (std::size_t i = 0; i < commands.size(); ++i) replies.push_back(readReply());
  return replies;
}

std::vector<Reply> Connection::pipeline(const std::vector<Command>& commands) {
  auto replies = pipelineWithRefusals(commands);
  // Every answer has been read by now, so throwing leaves none behind to be taken for a later
  // command's.
  for (const auto& reply : replies) {
    if (reply.isError()) throw Error("Redis refused a command: " + reply.error());
  }
  return replies;
}

Reply Connection::readReply() {
  void* raw = nullptr;
  if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
    // Answers may still be outstanding and could no longer be matched to commands; send() sees
    // this through healthy() and marks the lease broken.
    failed_ = true;
    throw Error(std::string("Redis connection lost: ") + context_->errstr);
  }
  return Reply(static_cast<redisReply*>(raw));
}

bool Connection::healthy() const { return !failed_ && context_->err == 0; }

Client::Client(const Address& address)
    : pool_(std::make_unique<ConnectionPool<Connection>>(
          [this, address] {
            auto connection = std::make_unique<Connection>(address);
            for (const auto& hook : hooks_) hook(*connection);
            return connection;
          },
          kMaxConnections)) {
  run({"PING"});
}

Client::~Client() = default;

// One caller's request, living on the stack of its run(). The queue and the batch hold bare
// pointers to it, so run() must not return normally before answered is set.
struct Client::Waiting {
  const std::vector<Command>& commands;
  std::vector<Reply> replies;
  std::exception_ptr failure;
  bool answered = false;
  std::condition_variable wake;
};

std::vector<Reply> Client::run(const std::vector<Command>& commands) {
  Waiting me{commands, {}, nullptr, false, {}};
  std::unique_lock lock(mutex_);
  queue_.push_back(&me);
  while (!me.answered) {
    if (sending_ < kMaxConnections) {
      // Takes everything waiting, its own request among it.
      std::vector<Waiting*> batch(queue_.begin(), queue_.end());
      queue_.clear();
      ++sending_;
      // Released for the round trip, so that other callers can queue up or start a batch of their
      // own meanwhile.
      lock.unlock();
      send(batch);
      lock.lock();
      --sending_;
      for (Waiting* waiting : batch) {
        // Set and notified under the lock, so the waiter cannot return and destroy its condition
        // variable during the call.
        waiting->answered = true;
        waiting->wake.notify_one();
      }
      // The next batch goes with the first request of it.
      if (!queue_.empty()) queue_.front()->wake.notify_one();
    } else {
      me.wake.wait(lock);
    }
  }
  if (me.failure) std::rethrow_exception(me.failure);
  return std::move(me.replies);
}

void Client::send(const std::vector<Waiting*>& batch) {
  std::vector<Command> commands;
  for (const Waiting* waiting : batch)
    commands.insert(commands.end(), waiting->commands.begin(), waiting->commands.end());
  std::vector<Reply> replies;
  try {
    auto connection = pool_->lease();
    try {
      replies = connection->pipelineWithRefusals(commands);
    } catch (const Error&) {
      if (!connection->healthy()) connection.markBroken();
      throw;
    }
  } catch (...) {
    // Without a full set of answers none is dealt out: every request of the batch gets the same
    // exception.
    for (Waiting* waiting : batch) waiting->failure = std::current_exception();
    return;
  }
  // Divides the answers by the length of each list: for lists of 2 and 3 commands, the first
  // request takes answers 0 and 1, the second 2 to 4.
  auto next = replies.begin();
  for (Waiting* waiting : batch) {
    const auto end = next + static_cast<std::ptrdiff_t>(waiting->commands.size());
    for (auto reply = next; reply != end; ++reply) {
      // The first refusal in a list fails that request alone; the others in the batch keep their
      // answers.
      if (reply->isError() && !waiting->failure) {
        waiting->failure = std::make_exception_ptr(Error("Redis refused a command: " + reply->error()));
      }
    }
    if (!waiting->failure) waiting->replies.assign(next, end);
    next = end;
  }
}

}  // namespace updraft::server::redis
