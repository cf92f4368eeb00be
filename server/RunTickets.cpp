#include "server/RunTickets.h"

#include "server/Tokens.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace updraft::server {

namespace {

// Seeds are seconds of the run's own clock; ten digits, like a wall-clock second.
std::uint64_t newSeed() {
  std::uint64_t raw = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&raw), sizeof raw) != 1) {
    throw std::runtime_error("no random bytes for a run seed");
  }
  return 1'000'000'000ULL + raw % 9'000'000'000ULL;
}

}  // namespace

std::pair<std::string, RunTickets::Ticket> RunTickets::issue(std::int64_t accountId, std::int64_t now) {
  const std::string id = newToken();
  const Ticket ticket{accountId, seeds_ ? seeds_() : newSeed(), now};
  std::lock_guard lock(mutex_);
  forgetOld(now);
  if (auto older = newest_.find(accountId); older != newest_.end()) {
    if (auto entry = tickets_.find(older->second); entry != tickets_.end()) entry->second.voided = true;
  }
  newest_[accountId] = id;
  tickets_[id] = {ticket, false, {}, false};
  return {id, ticket};
}

RunTickets::Refusal RunTickets::judge(const std::string& runId, const std::string& commitId, std::int64_t accountId,
                                      std::int64_t now) const {
  const auto found = tickets_.find(runId);
  if (found == tickets_.end()) return Refusal::kUnknown;
  const Entry& entry = found->second;
  if (accountId != 0 && entry.ticket.accountId != accountId) return Refusal::kForeign;
  if (entry.used && (commitId.empty() || entry.usedBy != commitId)) return Refusal::kUsed;
  if (entry.voided) return Refusal::kVoided;
  if (now - entry.ticket.issuedAt > lifetime_) return Refusal::kExpired;
  return Refusal::kNone;
}

RunTickets::Refusal RunTickets::check(const std::string& runId, const std::string& commitId, std::int64_t now) const {
  std::lock_guard lock(mutex_);
  return judge(runId, commitId, 0, now);
}

std::optional<RunTickets::Ticket> RunTickets::take(const std::string& runId, const std::string& commitId,
                                                   std::int64_t accountId, std::int64_t now, Refusal& refusal) {
  std::lock_guard lock(mutex_);
  refusal = judge(runId, commitId, accountId, now);
  if (refusal != Refusal::kNone) return std::nullopt;
  Entry& entry = tickets_.at(runId);
  entry.used = true;
  entry.usedBy = commitId;
  return entry.ticket;
}

void RunTickets::forgetOld(std::int64_t now) {
  // A used or lapsed ticket is kept for one more lifetime, so its reuse is refused as such.
  if (now - lastSweep_ < lifetime_) return;
  lastSweep_ = now;
  for (auto it = tickets_.begin(); it != tickets_.end();) {
    if (now - it->second.ticket.issuedAt > 2 * lifetime_) {
      if (auto live = newest_.find(it->second.ticket.accountId); live != newest_.end() && live->second == it->first)
        newest_.erase(live);
      it = tickets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace updraft::server
