#pragma once

#include "server/Storage.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace updraft::server {

// A moderation command that cannot be carried out (no such account, a name the game would
// refuse, an unknown command); its text says why.
class ModerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an operator does to a player, each in one transaction of the store, so the boards of
// every instance follow: list the recent commits, take the score off the board, ban (commits
// refused with their own code, off both boards) and unban, rename. Each answers one line of text
// (the commits one line each) for the operator.
class Moderation {
 public:
  explicit Moderation(Storage& storage) : storage_(storage) {}

  // `command` and its arguments, as typed after "admin"; throws ModerationError.
  std::string run(const std::vector<std::string>& command);

  static const char* const kUsage;

 private:
  std::string commits(std::int64_t id, int count);
  std::string ban(std::int64_t id, bool banned);
  std::string clearScore(std::int64_t id);
  std::string rename(std::int64_t id, const std::string& name);
  // Runs the change on the account, which must exist.
  void onAccount(std::int64_t id, const std::function<void(StorageTransaction&)>& change);

  Storage& storage_;
};

}  // namespace updraft::server
