#pragma once
#include <cstdint>

// Every operator new this benchmark program has made so far (the counting replacement lives in
// Allocations.cpp), so a benchmark can report the allocations of what it times.
std::uint64_t allocationsSoFar();
