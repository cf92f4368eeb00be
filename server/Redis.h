#pragma once

#include "server/ConnectionPool.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct redisContext;
struct redisReply;

namespace updraft::server::redis {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a Redis server listens: "redis://HOST:PORT", or "unix:///PATH" for its socket file
// (on the same machine, without the cost of TCP on each round trip).
struct Address {
  std::string host;
  int port = 6379;
  std::string socket;  // the socket file's path; host and port count when empty
};
std::optional<Address> parseUrl(std::string_view url);

// One answer; arrays hold answers of their own.
class Reply {
 public:
  explicit Reply(redisReply* reply);
  bool isNil() const;
  // Redis refused the command; error() says why.
  bool isError() const;
  std::string error() const;
  std::int64_t integer() const;
  std::string text() const;
  std::size_t size() const;  // elements of an array
  Reply element(std::size_t index) const;

 private:
  Reply(std::shared_ptr<redisReply> owner, redisReply* reply);
  std::shared_ptr<redisReply> owner_;
  redisReply* reply_;
};

using Command = std::vector<std::string>;

// One connection; every argument goes as bytes of its own, never parsed as command text. A script
// ("EVAL", its text, ...) goes whole the first time and by its digest after that (EVALSHA), so
// that Redis need not read and hash its text on every call.
class Connection {
 public:
  explicit Connection(const Address& address);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Reply run(const Command& command);
  // Sends every command before reading the first answer: one round trip for all. Throws when
  // Redis refused one (after reading every answer).
  std::vector<Reply> pipeline(const std::vector<Command>& commands);
  // The same, with the refusals among the answers.
  std::vector<Reply> pipelineWithRefusals(const std::vector<Command>& commands);
  // False once the server is gone or a reply was refused: the connection is then closed.
  bool healthy() const;

 private:
  Reply readReply();
  // The command as sent: a script Redis already holds by its digest.
  const Command& asSent(const Command& command, Command& scratch);

  redisContext* context_ = nullptr;
  std::unordered_map<std::string, std::string> digests_;  // script text -> SHA-1 in hex
  std::unordered_set<std::string> held_;                  // scripts sent whole on this connection
  bool failed_ = false;
};

// Connections to one Redis shared by the request threads. Each command list goes in one round
// trip; the lists of requests arriving while a few round trips are under way wait and then go
// together in the next one, so that under load Redis (one thread) and this process are woken
// once for many requests rather than once each. A connection that failed is closed, and the
// next is opened afresh and shown to every hook first.
class Client {
 public:
  using ConnectHook = std::function<void(Connection&)>;

  // Throws Error when Redis cannot be reached.
  explicit Client(const Address& address);
  ~Client();
  // Hooks are added before the client is shared.
  void onConnect(ConnectHook hook) { hooks_.push_back(std::move(hook)); }
  std::vector<Reply> run(const std::vector<Command>& commands);
  Reply run(const Command& command) { return run(std::vector<Command>{command}).front(); }
  ConnectionPool<Connection>::Use poolUse() const { return pool_->use(); }

 private:
  // Round trips under way at once; more requests than that wait for the next batch.
  static constexpr std::size_t kMaxConnections = 4;
  struct Waiting;
  // Sends the batch in one round trip and answers each of its requests.
  void send(const std::vector<Waiting*>& batch);

  std::vector<ConnectHook> hooks_;
  std::unique_ptr<ConnectionPool<Connection>> pool_;
  std::mutex mutex_;
  std::deque<Waiting*> queue_;
  std::size_t sending_ = 0;
};

}  // namespace updraft::server::redis
