#pragma once

#include <cstdint>

// Device ids, the key of a player's account that the game sends at every login. The game draws
// new ones at random from [2^52, 2^53): exact as JSON numbers, and too many to guess. Installs
// from before made narrow ones from the clock (at most six digits); the server moves each of
// those to a wide one at its next login and makes no account for a narrow id it does not know.
inline constexpr std::int64_t kFirstWideDevice = std::int64_t{1} << 52;
inline constexpr std::int64_t kLargestDevice = (std::int64_t{1} << 53) - 1;

constexpr bool isWideDevice(std::int64_t id) { return id >= kFirstWideDevice && id <= kLargestDevice; }
