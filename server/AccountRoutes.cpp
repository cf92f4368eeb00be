#include "server/ApiError.h"
#include "server/Blocks.h"
#include "server/LimitRefusal.h"
#include "server/Nickname.h"
#include "server/Payload.h"
#include "server/Route.h"
#include "server/SignInCycle.h"
#include "server/Tokens.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace updraft::server {

namespace {

constexpr std::int64_t kMaxDevice = std::numeric_limits<std::int64_t>::max();

nlohmann::json login(Call& call, const RouteContext& context) {
  integerField(call.payload, "type", 0, 0);
  const auto device = integerField(call.payload, "device", 0, kMaxDevice);
  const int face = faceField(call.payload, "icon");

  if (!context.throttles.logins->tryTake(call.peer, call.now)) {
    refuseOverLimit(context.settings, "/login", 0, "logins from " + call.peer + " too fast");
  }
  auto accountId = call.tx.accountOfDevice(device);
  if (accountId) {
    call.tx.dropExpiredSessions(*accountId, call.now);
    // Only the newest few tokens work: a flood of logins cannot pile up live ones.
    call.tx.keepNewestSessions(*accountId, std::max(context.settings.limits.tokensPerAccount, 1) - 1);
  } else {
    if (!context.throttles.newAccounts->tryTake(call.peer, call.now)) {
      refuseOverLimit(context.settings, "/login", 0, "too many new accounts from " + call.peer + " this hour");
    }
    // A new account has no sessions to trim.
    accountId = call.tx.createAccount(device, face);
    call.tx.setNickname(*accountId, defaultNickname(*accountId));
  }
  const std::string token = newToken();
  call.tx.saveSession(tokenDigest(token),
                      Session{*accountId, call.now + context.settings.tokenLifetime.count()});
  call.tx.markSeen(*accountId, call.now);
  return {{"token", token}, {"account", *accountId}, {"time", call.now}};
}

// The game asks for the player right after each login; "signOpen" tells its menu whether a
// sign-in day can be taken now.
nlohmann::json user(Call& call, const RouteContext& context) {
  return {{"user", userBlock(call.tx, call.accountId)}, {"signOpen", cycleOf(call, context).open()}};
}

nlohmann::json modifyNameOrIcon(Call& call) {
  const std::string name = textField(call.payload, "name");
  const int face = faceField(call.payload, "icon");
  if (!name.empty()) {
    const auto nickname = validNickname(name);
    if (!nickname) throw ApiError(error::kBadParameter);
    call.tx.setNickname(call.accountId, *nickname);
  }
  call.tx.setFace(call.accountId, face);
  return {{"user", userBlock(call.tx, call.accountId)}};
}

}  // namespace

std::vector<Route> accountRoutes(const RouteContext& context) {
  return {
      {"/login", false, true, [context](Call& call) { return login(call, context); }},
      {"/kwo/user", true, false, [context](Call& call) { return user(call, context); }, true},
      // The game sends this path with the double slash.
      {"/kwo//modify_name_or_icon", true, true, modifyNameOrIcon},
  };
}

}  // namespace updraft::server
