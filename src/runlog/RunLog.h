#pragma once
// A run's input log: everything that steers a run, as the run consumed it, and the result it
// reached. The game writes one for every run, replays it bit for bit, and the server flies it
// again before it credits or ranks the run. Numbers are kept as integers or exact float bits,
// never as rounded text.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runlog {

// The bits of one value read as another type of the same size (std::bit_cast, which the web
// build's library lacks).
template <typename To, typename From>
To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Bumped whenever the meaning of a log changes; a reader refuses a version it does not know.
inline constexpr std::uint8_t kVersion = 1;
// A 16-bit hash of the run's state every this many ticks, so a replay can say where it parted.
inline constexpr std::uint32_t kCheckpointTicks = 8;
// The longest run a log may hold (an hour of flight): past it a log is refused unread.
inline constexpr std::uint32_t kMaxTicks = 60 * 60 * 60;

// What the run was told from outside, in the order it was told.
enum class EventKind : std::uint8_t {
  kReliveOffered = 1,  // the relive screen came up (value: the run's deaths so far)
  kReliveTaken,        // the plane came back
  kReliveDeclined,     // the run ended without another life
  kPropUse,            // a collected prop was used (value: its prop type)
  kSpeedup,            // one speed level up (value: the boost's length in ms)
  kMicrophone,         // the native side's microphone event reached the run
  kPause,              // the game stood still (the world does not move until kResume)
  kResume,
  kAdAnswer,  // the native side answered an advertisement (value: 1 watched, 0 not)
};
inline constexpr std::uint8_t kLastEventKind = static_cast<std::uint8_t>(EventKind::kAdAnswer);

struct Event {
  std::uint32_t tick = 0;  // applied after this tick's world step (0: before the first)
  EventKind kind = EventKind::kPause;
  std::int64_t value = 0;
  bool operator==(const Event&) const = default;
};

// One tilt reading the run's steering took in, during the world step of its tick.
struct Reading {
  std::uint32_t tick = 0;
  double tilt = 0;
  bool operator==(const Reading& o) const;  // bit for bit
};

// The plane as the run flew it: its shop id, its Item row and the figures the run read there.
struct Plane {
  std::int32_t shopId = 1;
  std::int32_t itemId = 1;
  std::int32_t speed = 0;
  double turn = 0;
  std::array<double, 4> speedUp{};
  bool operator==(const Plane& o) const;  // bit for bit
};

struct Result {
  double score = 0;     // the run's last reported score
  double distance = 0;  // metres
  std::int32_t stars = 0;
  std::int32_t deaths = 0;
  std::uint64_t digest = 0;                // of the final state (StateDigest)
  bool operator==(const Result& o) const;  // bit for bit
};

struct RunLog {
  std::uint64_t seed = 0;     // the course's seed (the server's, with a ticket)
  std::uint8_t platform = 0;  // the target platform, which decides how a reading is read
  // The frame the run was drawn in, which decides the visible height (750 units across).
  float frameWidth = 750;
  float frameHeight = 1334;
  Plane plane;
  std::uint32_t ticks = 0;                 // world steps flown
  std::vector<Reading> readings;           // in tick order
  std::vector<Event> events;               // in tick order
  std::vector<std::uint16_t> checkpoints;  // the state's hash after ticks kCheckpointTicks, 2 x ..., ...
  Result result;

  double flightSeconds() const { return ticks / 60.0; }
  bool operator==(const RunLog&) const = default;
};

// The file's bytes: a short plain header, then the body deflated.
std::string encode(const RunLog& log);
// Any damage (wrong magic, unknown version, a cut or altered body, numbers out of range) gives
// nothing, with the reason in `error`.
std::optional<RunLog> decode(std::string_view bytes, std::string* error = nullptr);

// FNV-1a over exact bits: the final-state digest and the checkpoints are made with it.
class StateDigest {
 public:
  StateDigest& add(std::uint64_t word);
  StateDigest& add(double value);
  StateDigest& add(std::int64_t value) { return add(static_cast<std::uint64_t>(value)); }
  std::uint64_t value() const { return hash_; }
  std::uint16_t checkpoint() const;

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace runlog
