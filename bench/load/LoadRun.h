#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace updraft::load {

// One route of the mix with its share of the requests.
struct RouteShare {
  std::string name;  // login, relogin, user, game_over, shop_buy, ranking, shop_list, sign_list
  int weight = 1;
};

struct LoadPlan {
  std::string host = "127.0.0.1";
  // Connections go to each port in turn (several server instances on shared backends).
  std::vector<int> ports;
  int connections = 8;
  int threads = 4;
  std::chrono::milliseconds duration{10'000};
  // A request without an answer by then counts as unanswered and ends its connection.
  std::chrono::milliseconds requestTimeout{6'000};
  std::vector<RouteShare> mix;
  // Connections opened before the run (each from a loopback address of its own) that send one
  // request and then wait, silent, until the end: the crowd the busy ones must get through.
  int idleConnections = 0;
  // Players seeded with --seed-players that "relogin" logs in as, picked at random.
  std::int64_t returningPlayers = 0;
};

struct LoadResult {
  std::int64_t answered = 0;                   // answers with code 0
  std::int64_t unanswered = 0;                 // no answer in time, refused or cut connections
  std::int64_t silentConnections = 0;          // connections that never got an answer with code 0
  std::map<std::string, std::int64_t> errors;  // what else came back, by kind
  std::vector<double> latenciesMs;             // of every answered request
  double seconds = 0;
  std::int64_t idleOpened = 0;   // idle connections that got their one answer
  std::int64_t idleEvicted = 0;  // of those, closed by the server by the end
};

// Closed loop: each keep-alive connection logs in once (when its mix needs a token), then sends
// its next request as soon as the last one is answered, until the time is up.
LoadResult runLoad(const LoadPlan& plan);

}  // namespace updraft::load
