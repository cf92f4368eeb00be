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

std::pair<std::string, RunTickets::Ticket> RunTickets::issue(StorageTransaction& tx, std::int64_t accountId,
                                                             std::int64_t now) {
  const std::string id = newToken();
  const Ticket ticket{accountId, seeds_ ? seeds_() : newSeed(), now};
  tx.issueRunTicket(id, {accountId, static_cast<std::int64_t>(ticket.seed), now, std::nullopt, false});
  // A used or lapsed ticket is kept for one more lifetime, so its reuse is refused as such; older
  // ones go, once a lifetime on each instance.
  if (std::int64_t last = lastSweep_.load(); now - last >= lifetime_ && lastSweep_.compare_exchange_strong(last, now))
    tx.dropRunTicketsIssuedBefore(now - 2 * lifetime_);
  return {id, ticket};
}

RunTickets::Refusal RunTickets::judge(const std::optional<StoredRunTicket>& stored, const std::string& commitId,
                                      std::int64_t accountId, std::int64_t now) const {
  if (!stored) return Refusal::kUnknown;
  if (accountId != 0 && stored->accountId != accountId) return Refusal::kForeign;
  if (stored->usedBy && (commitId.empty() || *stored->usedBy != commitId)) return Refusal::kUsed;
  if (stored->voided) return Refusal::kVoided;
  if (now - stored->issuedAt > lifetime_) return Refusal::kExpired;
  return Refusal::kNone;
}

RunTickets::Refusal RunTickets::check(const std::string& runId, const std::string& commitId, std::int64_t now) const {
  std::optional<StoredRunTicket> stored;
  storage_.read([&](StorageTransaction& tx) { stored = tx.runTicket(runId); });
  return judge(stored, commitId, 0, now);
}

std::optional<RunTickets::Ticket> RunTickets::take(StorageTransaction& tx, const std::string& runId,
                                                   const std::string& commitId, std::int64_t accountId,
                                                   std::int64_t now, Refusal& refusal) const {
  const auto stored = tx.runTicket(runId);
  refusal = judge(stored, commitId, accountId, now);
  if (refusal != Refusal::kNone) return std::nullopt;
  // Another commit may have taken it since it was read (on another instance).
  if (!tx.useRunTicket(runId, commitId)) {
    refusal = Refusal::kUsed;
    return std::nullopt;
  }
  return Ticket{stored->accountId, static_cast<std::uint64_t>(stored->seed), stored->issuedAt};
}

}  // namespace updraft::server
