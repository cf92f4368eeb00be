#pragma once

#include "server/GameTables.h"
#include "server/Route.h"
#include "server/RunTickets.h"
#include "server/RunVerifier.h"
#include "server/ServerSettings.h"
#include "server/Storage.h"
#include "server/Throttles.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace updraft::server {

// The game's protocol without the HTTP around it: a route, the "token" header and the Base64
// body in; the Base64 answer out. Each request runs in one storage transaction; a write is
// answered once it is durable, from the storage's thread, with nothing waiting for it meanwhile.
class Api {
 public:
  // Gets a request's answer once, from any thread, as the maker of its envelope (the Base64
  // text): made where the answer is sent, not on the thread that finished the request.
  using Reply = std::function<void(std::function<std::string()> envelope)>;
  // Runs a task on a thread that may wait (a run's flight); empty: right where it is.
  using Offload = std::function<void(std::function<void()> task)>;

  Api(Storage& storage, const ServerSettings& settings, const GameTables& tables,
      const Throttles::MakePace& paces = Throttles::inMemory(), Offload offload = {});
  ~Api();

  bool hasRoute(std::string_view path) const;
  // True for requests that hold up the thread that takes them: writes on a store whose writes
  // are waited for. (A run's flight goes to the offload by itself.)
  bool mayBlock(std::string_view path) const;
  // False, replying nothing, when no route has this path. `peer` is the source address.
  bool answer(std::string_view path, std::string_view token, std::string_view body, std::string_view peer, Reply reply);

 private:
  struct Pending;
  void proceed(const std::shared_ptr<Pending>& request);
  void run(Pending& request, StorageTransaction& tx);
  void finish(const std::shared_ptr<Pending>& request, std::exception_ptr failure);
  void keepRefusal(const std::shared_ptr<Pending>& request);
  void send(const std::shared_ptr<Pending>& request);
  // Counts the request, and logs it when the request log is on.
  void record(const Pending& request, double milliseconds) const;

  Storage& storage_;
  const ServerSettings& settings_;
  Throttles throttles_;
  RunTickets tickets_;
  std::unique_ptr<RunVerifier> verifier_;
  std::unordered_map<std::string, Route> routes_;
  const Offload offload_;
};

}  // namespace updraft::server
