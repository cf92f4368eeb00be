#pragma once

#include <stdexcept>
#include <string>

namespace updraft::server {

// Codes of the game's errorCode table that the server answers with.
namespace error {
inline constexpr int kTokenMissing = 101;
inline constexpr int kTokenUnknown = 102;
inline constexpr int kTokenExpired = 103;
inline constexpr int kAccountBanned = 104;
inline constexpr int kBadParameter = 201;
// Over a pace (the flight budget has not grown enough yet, commits too fast): the same request
// may pass later, so it is not kept as the commit's answer.
inline constexpr int kNotYet = 202;
inline constexpr int kInternal = 500;
inline constexpr int kNoSuchGoods = 1001;
inline constexpr int kWrongPayment = 1002;
inline constexpr int kNotEnoughGold = 1003;
inline constexpr int kDayAlreadyClaimed = 5003;
inline constexpr int kDayNotOpenYet = 5006;
// Verified runs: the ticket, and the run flown again.
inline constexpr int kRunTicketForeign = 6002;
inline constexpr int kRunTicketUsed = 6003;
inline constexpr int kRunLongerThanWallTime = 6005;
inline constexpr int kRunMismatch = 6006;
inline constexpr int kRunLogUnreadable = 6007;
}  // namespace error

// Thrown by a route to answer with a non-zero code; the request's changes are rolled back.
class ApiError : public std::runtime_error {
 public:
  explicit ApiError(int code) : std::runtime_error("api error " + std::to_string(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace updraft::server
