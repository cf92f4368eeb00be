#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "app/Network/Backoff.h"

class NetworkManager;

// Keeps the game logged in. The launch login goes out under the lock; a login the network drops
// is tried again in the background with growing waits until one is answered, and a token the
// server no longer takes is replaced by a fresh login. Each successful login asks for the player
// (which refreshes the header) and then lets the outbox send.
class LoginSession {
 public:
  explicit LoginSession(NetworkManager& network);
  ~LoginSession();

  // The launch login.
  void logIn();
  // A fresh login for a refused token; `done(true)` once it succeeded. Callers waiting together
  // share one login.
  void logInAgain(std::function<void(bool loggedIn)> done);

 private:
  void send(bool underLock);
  void finished(bool loggedIn);
  void tryAgainLater();
  // Asks for the player (the header) after a login, again and again until it is answered.
  void askForPlayer();
  // Runs next after the backoff's wait, if this object is still there.
  void later(std::function<void()> next);

  NetworkManager& network_;
  Backoff backoff_;
  bool sending_ = false;  // a login is out
  bool retryWaiting_ = false;
  std::vector<std::function<void(bool)>> waiting_;
  // Scheduler entries outlive this object; they check it is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
