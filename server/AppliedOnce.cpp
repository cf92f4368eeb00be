/*
 * Makes a commit sent again under the same id get its first outcome instead of being applied
 * twice. Outcomes are stored per account and id as one number: 0 for applied, otherwise the
 * refusal's code.
 */
#include "server/AppliedOnce.h"

#include "server/ApiError.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace updraft::server {

namespace {
bool idCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}
}  // namespace

std::optional<std::string> AppliedOnce::idOf(const nlohmann::json& payload) {
  if (!payload.is_object()) return std::nullopt;
  const auto field = payload.find("commitId");
  if (field == payload.end()) return std::nullopt;
  // A missing id is allowed and simply gives no protection against repeats, but a malformed one is
  // refused.
  if (!field->is_string()) throw ApiError(error::kBadParameter);
  const auto& id = field->get_ref<const std::string&>();
  if (id.empty() || id.size() > kMaxIdLength || !std::all_of(id.begin(), id.end(), idCharacter)) {
    throw ApiError(error::kBadParameter);
  }
  return id;
}

std::optional<nlohmann::json> AppliedOnce::repeat(const Route& route, Call& call, const std::string& id) {
  const auto earlier = call.tx.commitOutcome(call.accountId, id);
  if (!earlier) return std::nullopt;
  if (*earlier != 0) throw ApiError(*earlier);
  // Only the 0 was stored, not the answer, so the route builds a fresh one.
  return route.repeatAnswer(call);
}

void AppliedOnce::recordApplied(Call& call, const std::string& id) {
  call.tx.recordCommitOutcome(call.accountId, id, 0);
}

Storage::Work AppliedOnce::keepingRefusal(std::int64_t accountId, const std::string& id, int code) {
  // Nothing is kept without an account, or for codes that may turn out differently on the next
  // try.
  if (accountId == 0 || code == error::kInternal || code == error::kNotYet) return {};
  // Captured by value, because the work outlives this call and its reference parameters.
  return [accountId, id, code](StorageTransaction& tx) {
    // A repeat racing this one may have kept its answer first; the first one stands.
    if (!tx.commitOutcome(accountId, id)) tx.recordCommitOutcome(accountId, id, code);
  };
}

}  // namespace updraft::server
