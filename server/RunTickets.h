#pragma once

#include "server/Storage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace updraft::server {

// The tickets of runs that may be flown for a verified commit: an id the server made up and the
// seed it chose, for one account. Each serves one commit, and an account holds one at a time
// (a new ticket voids the older ones), so verified flight never adds up faster than the wall
// clock. Kept in the database, so a ticket outlives a restart and serves on any instance.
class RunTickets {
 public:
  struct Ticket {
    std::int64_t accountId = 0;
    std::uint64_t seed = 0;
    std::int64_t issuedAt = 0;  // server seconds
  };
  enum class Refusal { kNone, kUnknown, kForeign, kUsed, kExpired, kVoided };
  // A ticket the server never issued (or long forgot), that grew old or that a newer one
  // replaced has only lapsed: its run may still count, as an unverified one. A used or another
  // account's ticket may not.
  static bool lapsed(Refusal refusal) {
    return refusal == Refusal::kUnknown || refusal == Refusal::kExpired || refusal == Refusal::kVoided;
  }

  using SeedSource = std::function<std::uint64_t()>;
  // Without a seed source, seeds are random.
  RunTickets(Storage& storage, std::int64_t lifetimeSeconds, SeedSource seeds)
      : storage_(storage), lifetime_(lifetimeSeconds), seeds_(std::move(seeds)) {}

  // A new ticket for the account; its older ones stop counting.
  std::pair<std::string, Ticket> issue(StorageTransaction& tx, std::int64_t accountId, std::int64_t now);
  // The ticket as it stands, whoever asks, without using it (read on its own, before a commit's
  // transaction): whether the commit `commitId` (empty when it has none) is worth flying.
  Refusal check(const std::string& runId, const std::string& commitId, std::int64_t now) const;
  // Uses the ticket up for the commit `commitId` inside the commit's transaction: the ticket, or
  // why it cannot serve. The same commit sent again (its transaction failed; the server applies
  // a commit id once) may take it again.
  std::optional<Ticket> take(StorageTransaction& tx, const std::string& runId, const std::string& commitId,
                             std::int64_t accountId, std::int64_t now, Refusal& refusal) const;

 private:
  // accountId 0 asks for anyone.
  Refusal judge(const std::optional<StoredRunTicket>& stored, const std::string& commitId, std::int64_t accountId,
                std::int64_t now) const;

  Storage& storage_;
  const std::int64_t lifetime_;
  const SeedSource seeds_;
  std::atomic<std::int64_t> lastSweep_{0};
};

}  // namespace updraft::server
