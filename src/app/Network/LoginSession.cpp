/*
 * Sends the login, asks for the player once it succeeded, and answers the callers that waited for
 * a fresh token. Each login goes out through send(), where sending_ keeps it to one at a time
 * until finished() clears it. Lost logins and lost player requests draw their waits from the same
 * backoff_.
 */
#include "app/Network/LoginSession.h"

#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/net/netLogin.h"
#include "app/net/netPlayerInfo.h"
#include "engine/app/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"

LoginSession::LoginSession(NetworkManager& network)
    : network_(network), backoff_(gameSettings().retryFirstSeconds, gameSettings().retryLongestSeconds) {}

LoginSession::~LoginSession() = default;

void LoginSession::logIn() {
  if (!sending_) send(true);
}

void LoginSession::logInAgain(std::function<void(bool)> done) {
  waiting_.push_back(std::move(done));
  if (!sending_) send(false);
}

void LoginSession::send(bool underLock) {
  sending_ = true;
  // A retry timer still pending finds this flag cleared and sends nothing, unless a new retry has
  // been set up since.
  retryWaiting_ = false;
  using Delivery = NetworkManager::Delivery;
  std::weak_ptr<bool> alive = alive_;
  // The token block is stored before this callback runs, so the player is asked with it.
  auto answered = [this, alive](const std::string& result) {
    if (!alive.expired() && result == HTTP_RESPONSE_SUCC) askForPlayer();
  };
  auto settled = [this, alive](Delivery delivery) {
    if (alive.expired()) return;
    finished(delivery == Delivery::kDelivered);
    if (delivery == Delivery::kUnheard) tryAgainLater();
  };
  network_.httpSend(NETWORK_LOGIN, netLogin::payload(), answered,
                    underLock ? NetworkManager::Wait::kUnderLock : NetworkManager::Wait::kQuietly, settled);
}

void LoginSession::askForPlayer() {
  std::weak_ptr<bool> alive = alive_;
  netPlayerInfo::requestPlayerInfo([this, alive](NetworkManager::Delivery delivery) {
    if (alive.expired()) return;
    // Called whatever became of the player request, because the token is already there. Later
    // calls only pump the outbox.
    network_.outbox().start();
    if (delivery != NetworkManager::Delivery::kUnheard) return;
    // The header waits on this answer: ask again until it comes.
    later([this] { askForPlayer(); });
  });
}

void LoginSession::later(std::function<void()> next) {
  const double wait = backoff_.next();
  engine::log::info("login: not answered, trying again in %.1f s", wait);
  std::weak_ptr<bool> alive = alive_;
  engine::Director::get()->getScheduler().schedule(
      [alive, next = std::move(next)](float) {
        if (!alive.expired()) next();
      },
      0, 1, static_cast<float>(wait));
}

void LoginSession::finished(bool loggedIn) {
  sending_ = false;
  if (loggedIn) backoff_.reset();
  // Taken out before the loop, since a callback may call logInAgain() and add to waiting_. With
  // sending_ already false, such a call starts a new login instead of joining the one that just
  // ended.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& done : waiting) guarded([&] { done(loggedIn); });
}

void LoginSession::tryAgainLater() {
  if (retryWaiting_) return;
  retryWaiting_ = true;
  later([this] {
    if (retryWaiting_ && !sending_) send(false);
  });
}
