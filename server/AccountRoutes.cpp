#include "server/ApiError.h"
#include "server/Blocks.h"
#include "server/FlightBudget.h"
#include "server/LimitRefusal.h"
#include "server/Nickname.h"
#include "server/Payload.h"
#include "server/Route.h"
#include "server/SignInCycle.h"
#include "server/Tokens.h"

#include "config/DeviceIds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace updraft::server {

namespace {

constexpr std::int64_t kMaxDevice = std::numeric_limits<std::int64_t>::max();

// The account a login is for, with the wide device id to hand back when the login came with an
// old one. A wide id unknown so far makes a new account; an old one never does: no game makes
// old ids any more, so an unknown one is a guess, and each guess costs what a new account does.
struct LoginAccount {
  std::int64_t id = 0;
  std::optional<std::int64_t> newDevice;
};

LoginAccount accountToLogIn(Call& call, const RouteContext& context, std::int64_t device, int face) {
  const auto spendNewAccount = [&](const char* what) {
    if (!context.throttles.newAccounts->tryTake(call.peer, call.now)) {
      refuseOverLimit(context.settings, "/login", 0,
                      std::string("too many ") + what + " from " + call.peer + " this hour");
    }
  };
  if (const auto known = call.tx.accountOfDevice(device)) {
    if (isWideDevice(device)) {
      call.tx.retireOldDevice(*known);
      return {*known, std::nullopt};
    }
    // Until the new id has logged in once, the old one keeps working and gets the same new id,
    // so an answer lost on the way costs the player nothing.
    const std::int64_t newDevice = newWideDevice();
    call.tx.rekeyDevice(*known, newDevice);
    return {*known, newDevice};
  }
  if (!isWideDevice(device)) {
    if (const auto rekeyed = call.tx.accountOfOldDevice(device)) return {rekeyed->accountId, rekeyed->device};
    spendNewAccount("guesses at old device ids");
    refuseOverLimit(context.settings, "/login", 0, "old device id unknown");
  }
  spendNewAccount("new accounts");
  const std::int64_t id = call.tx.createAccount(device, face);
  call.tx.setNickname(id, defaultNickname(id));
  return {id, std::nullopt};
}

nlohmann::json login(Call& call, const RouteContext& context) {
  integerField(call.payload, "type", 0, 0);
  const auto device = integerField(call.payload, "device", 0, kMaxDevice);
  const int face = faceField(call.payload, "icon");

  const LoginAccount account = accountToLogIn(call, context, device, face);
  // Paced per account, not per address: players behind one carrier NAT share an address.
  if (!context.throttles.logins->tryTake(std::to_string(account.id), call.now)) {
    refuseOverLimit(context.settings, "/login", account.id, "logins too fast");
  }
  // Only the newest few tokens work: a flood of logins cannot pile up live ones.
  const std::string token = newToken();
  call.tx.openSession(tokenDigest(token), Session{account.id, call.now + context.settings.tokenLifetime.count()},
                      call.now, std::max(context.settings.limits.tokensPerAccount, 1) - 1);
  const FlightBalance balance = call.tx.flightBalance(account.id);
  if (balance.at == 0) call.tx.setFlightBalance(account.id, FlightBudget::startingAt(call.now));
  nlohmann::json answer = {{"token", token}, {"account", account.id}, {"time", call.now}};
  if (account.newDevice) answer["device"] = *account.newDevice;
  return answer;
}

// The game asks for the player right after each login; "signOpen" tells its menu whether a
// sign-in day can be taken now.
nlohmann::json user(Call& call, const RouteContext& context) {
  return {{"user", userBlock(call.tx, call.accountId)}, {"signOpen", cycleOf(call, context).open()}};
}

nlohmann::json modifyNameOrIcon(Call& call) {
  const std::string name = textField(call.payload, "name");
  const int face = faceField(call.payload, "icon");
  // An empty name leaves the nickname as it is, while the face is set either way.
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
