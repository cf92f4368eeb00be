/*
 * Runs an operator's typed command against the store and returns the text to show. The first word
 * picks the action; the argument count and the account id are checked before the store is touched.
 * Changes go through one helper that checks the account and alters it in a single transaction,
 * while listing commits uses a read. Every refusal here is thrown as a ModerationError.
 */
#include "server/Moderation.h"

#include "server/Nickname.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace updraft::server {

namespace {

std::int64_t accountId(const std::string& text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be a number of at least 1: "12x", "", "0", "-3" and values too big for 64
  // bits are all refused.
  if (error != std::errc() || end != text.data() + text.size() || id < 1) {
    throw ModerationError("not an account id: " + text);
  }
  return id;
}

std::string utcTime(std::int64_t seconds) {
  const std::time_t time = seconds;
  std::tm parts{};
  // Uses the variant that fills the caller's struct, so threads don't share a static result.
  // Second 0 gives "1970-01-01 00:00:00 UTC", 23 characters, well within the buffer.
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

}  // namespace

const char* const Moderation::kUsage =
    "commands:\n"
    "  commits ACCOUNT [COUNT]   the account's latest commits (default 20), newest first\n"
    "  clear-score ACCOUNT       takes the account's best score off the score board\n"
    "  ban ACCOUNT               refuses its commits (code 104) and takes it off both boards\n"
    "  unban ACCOUNT             lets it commit again and puts it back on the boards\n"
    "  rename ACCOUNT NAME       gives it a nickname the game accepts (1 to 6 characters)\n";

std::string Moderation::run(const std::vector<std::string>& command) {
  // The bounds include the command's own name, so 2 to 2 means exactly one argument. It must be
  // called before command[1] or command[2] is read, as those accesses are unchecked.
  const auto argumentsAre = [&](std::size_t low, std::size_t high) {
    if (command.size() < low || command.size() > high) throw ModerationError(std::string("wrong arguments\n") + kUsage);
  };
  if (command.empty()) throw ModerationError(std::string("no command\n") + kUsage);
  const std::string& name = command[0];
  if (name == "commits") {
    argumentsAre(2, 3);
    int count = 20;
    if (command.size() == 3 &&
        (std::from_chars(command[2].data(), command[2].data() + command[2].size(), count).ec != std::errc() ||
         count < 1 || count > 1000)) {
      throw ModerationError("not a count from 1 to 1000: " + command[2]);
    }
    return commits(accountId(command[1]), count);
  }
  if (name == "clear-score") {
    argumentsAre(2, 2);
    return clearScore(accountId(command[1]));
  }
  // Both words share one path; the flag is true only for "ban".
  if (name == "ban" || name == "unban") {
    argumentsAre(2, 2);
    return ban(accountId(command[1]), name == "ban");
  }
  if (name == "rename") {
    argumentsAre(3, 3);
    return rename(accountId(command[1]), command[2]);
  }
  throw ModerationError("unknown command " + name + "\n" + kUsage);
}

// An unknown account throws before the change runs. The check sits inside the transaction so that
// it and the change work on the same state.
void Moderation::onAccount(std::int64_t id, const std::function<void(StorageTransaction&)>& change) {
  storage_.transact([&](StorageTransaction& tx) {
    if (!tx.account(id)) throw ModerationError("no account " + std::to_string(id));
    change(tx);
  });
}

std::string Moderation::commits(std::int64_t id, int count) {
  // Filled inside the read and formatted after it, so the transaction isn't held while the text is
  // built.
  std::vector<CommitRecord> found;
  bool banned = false;
  storage_.read([&](StorageTransaction& tx) {
    if (!tx.account(id)) throw ModerationError("no account " + std::to_string(id));
    found = tx.recentCommits(id, count);
    banned = tx.banned(id);
  });
  std::string text = "account " + std::to_string(id) + (banned ? " (banned)" : "") + ": " +
                     std::to_string(found.size()) + " commits shown\n";
  for (const auto& commit : found) {
    char line[96];
    // The cast matches %lld, because the 64-bit integer type may be plain long on some platforms.
    std::snprintf(line, sizeof line, "%s  score %.1f  stars %lld\n", utcTime(commit.at).c_str(), commit.score,
                  static_cast<long long>(commit.gold));
    text += line;
  }
  return text;
}

std::string Moderation::ban(std::int64_t id, bool banned) {
  onAccount(id, [&](StorageTransaction& tx) { tx.setBanned(id, banned); });
  return "account " + std::to_string(id) + (banned ? " banned\n" : " unbanned\n");
}

std::string Moderation::clearScore(std::int64_t id) {
  onAccount(id, [&](StorageTransaction& tx) { tx.clearBestScore(id); });
  return "account " + std::to_string(id) + ": best score taken off the score board\n";
}

std::string Moderation::rename(std::int64_t id, const std::string& name) {
  // The checked name comes back without surrounding spaces, and that form is stored: " Bob "
  // becomes "Bob". A bad name is refused before any transaction starts.
  const auto nickname = validNickname(name);
  if (!nickname) throw ModerationError("the game would refuse this name: 1 to 6 visible characters");
  onAccount(id, [&](StorageTransaction& tx) { tx.setNickname(id, *nickname); });
  return "account " + std::to_string(id) + " renamed\n";
}

}  // namespace updraft::server
