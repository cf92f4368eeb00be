#pragma once

#include "server/Route.h"
#include "server/Storage.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace updraft::server {

// A commit the game may send again (its answer was lost on the way) carries an id of its own.
// The first definite answer to an id is kept per account, so a repeat credits nothing and is
// answered the same: code 0 with the route's current blocks, or the same refusal.
class AppliedOnce {
 public:
  static constexpr std::size_t kMaxIdLength = 64;

  // The payload's "commitId": absent when the field is; code 201 when it is not 1..64 letters,
  // digits, '-' or '_'.
  static std::optional<std::string> idOf(const nlohmann::json& payload);

  // Inside the request's transaction, before the route applies anything: the repeat's answer
  // when the id was answered before (throws ApiError for a refusal), absent for a new id.
  static std::optional<nlohmann::json> repeat(const Route& route, Call& call, const std::string& id);
  // Inside the same transaction, once the route applied the commit.
  static void recordApplied(Call& call, const std::string& id);
  // The work that keeps a refusal by the game's rules, in a transaction of its own (the refused
  // request's was rolled back); empty for codes that say nothing for good (an internal failure,
  // "not yet") and for a caller without an account.
  static Storage::Work keepingRefusal(std::int64_t accountId, const std::string& id, int code);
};

}  // namespace updraft::server
