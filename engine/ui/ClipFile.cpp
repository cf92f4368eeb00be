#include "engine/ui/ClipFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace engine {
namespace {

std::uint64_t bigEndian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

struct Box {
  char type[4];
  std::uint64_t start;  // of the box's contents
  std::uint64_t end;
};

// The box at `at`, or nothing when what is there is not a whole box inside [at, limit).
std::optional<Box> readBox(std::ifstream& in, std::uint64_t at, std::uint64_t limit) {
  unsigned char head[16];
  if (limit - at < 8 || !in.seekg(static_cast<std::streamoff>(at)) || !in.read(reinterpret_cast<char*>(head), 8))
    return std::nullopt;
  Box box{};
  std::memcpy(box.type, head + 4, 4);
  std::uint64_t size = bigEndian(head, 4);
  box.start = at + 8;
  if (size == 1) {  // a 64-bit size follows the type
    if (limit - at < 16 || !in.read(reinterpret_cast<char*>(head + 8), 8)) return std::nullopt;
    size = bigEndian(head + 8, 8);
    box.start = at + 16;
  } else if (size == 0) {  // runs to the end
    size = limit - at;
  }
  if (size < box.start - at || size > limit - at) return std::nullopt;
  box.end = at + size;
  return box;
}

std::optional<Box> findBox(std::ifstream& in, std::uint64_t from, std::uint64_t limit, const char* type) {
  for (std::uint64_t at = from; at < limit;) {
    auto box = readBox(in, at, limit);
    if (!box) return std::nullopt;
    if (std::memcmp(box->type, type, 4) == 0) return box;
    at = box->end;
  }
  return std::nullopt;
}

}  // namespace

double clipDuration(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
  if (!in) return 0;
  const auto size = static_cast<std::uint64_t>(static_cast<std::streamoff>(in.tellg()));
  auto movie = findBox(in, 0, size, "moov");
  auto header = movie ? findBox(in, movie->start, movie->end, "mvhd") : std::nullopt;
  if (!header) return 0;
  // Version 0: 32-bit times; version 1: 64-bit. Then the time scale, then the duration.
  std::array<unsigned char, 32> h{};
  const std::uint64_t length = header->end - header->start;
  if (length < 20 || !in.seekg(static_cast<std::streamoff>(header->start)) ||
      !in.read(reinterpret_cast<char*>(h.data()),
               static_cast<std::streamsize>(std::min<std::uint64_t>(length, h.size()))))
    return 0;
  const bool wide = h[0] == 1;
  if (wide && length < 32) return 0;
  const std::uint64_t scale = bigEndian(&h[wide ? 20 : 12], 4);
  const std::uint64_t duration = bigEndian(&h[wide ? 24 : 16], wide ? 8 : 4);
  // All ones means "not known".
  const bool unknown = duration == (wide ? ~std::uint64_t{0} : 0xFFFFFFFFu);
  if (scale == 0 || unknown) return 0;
  return static_cast<double>(duration) / static_cast<double>(scale);
}

}  // namespace engine
