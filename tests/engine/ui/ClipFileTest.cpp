/*
 * Checks that a clip's length is read from its movie header as duration divided by time scale, and
 * that a file without a usable header gives 0. Small helpers build the files as nested boxes in
 * memory: numbers become bytes, bytes become boxes, and boxes go inside other boxes. Each result
 * is written to one temporary file and measured there.
 */
#include "engine/ui/ClipFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Writes the low bytes of v, most significant first: be(512, 4) gives 00 00 02 00.
std::string be(std::uint64_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
// The size counts its own 8-byte head, so an empty box says 8.
std::string box(const std::string& type, const std::string& body) { return be(8 + body.size(), 4) + type + body; }
// A size field of 1 means the real size follows the type as 64 bits, which makes the head 16 bytes
// long.
std::string wideBox(const std::string& type, const std::string& body) {
  return be(1, 4) + type + be(16 + body.size(), 8) + body;
}
// A movie header: version 0 (32-bit times) or 1 (64-bit).
std::string mvhd(int version, std::uint32_t scale, std::uint64_t duration) {
  // Version 1 widens both timestamps and the duration to 8 bytes; the time scale stays at 4.
  const int t = version == 1 ? 8 : 4;
  return box("mvhd",
             be(version, 1) + be(0, 3) + be(0, t) + be(0, t) + be(scale, 4) + be(duration, t) + std::string(80, '\0'));
}

TEST(ClipFile, TheGeneratedLogoClipLastsTwoSecondsLessItsLastFrame) {
  // 50 frames at 25 a second; the header counts up to the last frame's start.
  EXPECT_NEAR(engine::clipDuration(std::string(UPDRAFT_TEST_RES_DIR) + "/Hall/logo.mp4"), 1.96, 1e-9);
}

TEST(ClipFile, LengthComesFromTheMovieHeaderWhereverItSits) {
  const std::string ftyp = box("ftyp", "isom" + be(512, 4) + "isomiso2mp41");
  const std::string media = box("mdat", std::string(3000, 'x'));
  struct Case {
    const char* what;
    std::string bytes;
    double seconds;
  };
  // Lengths are duration over scale, such as 900 / 600 = 1.5. The cut at 40 bytes keeps the
  // 28-byte ftyp box, the moov head and 4 bytes of the movie header. A duration of all ones stands
  // for unknown.
  const Case cases[] = {
      {"header first", ftyp + box("moov", mvhd(0, 1000, 2500)) + media, 2.5},
      {"header after the media", ftyp + media + box("moov", box("trak", "") + mvhd(0, 600, 900)), 1.5},
      {"64-bit times", ftyp + box("moov", mvhd(1, 90000, 270000)), 3.0},
      {"64-bit box sizes", wideBox("ftyp", "isom") + wideBox("moov", mvhd(0, 10, 75)), 7.5},
      {"unknown length", ftyp + box("moov", mvhd(0, 1000, 0xFFFFFFFFu)), 0},
      {"no time scale", ftyp + box("moov", mvhd(0, 0, 100)), 0},
      {"no movie header", ftyp + box("moov", box("trak", "")) + media, 0},
      {"no movie", ftyp + media, 0},
      {"cut short", (ftyp + box("moov", mvhd(0, 1000, 2500))).substr(0, 40), 0},
      {"a box larger than the file", be(1u << 30, 4) + "moov" + mvhd(0, 1000, 2500), 0},
      {"a box smaller than its head", be(3, 4) + "ftyp" + box("moov", mvhd(0, 1000, 2500)), 0},
      {"not a clip", "just some words, nothing like a movie", 0},
      {"empty", "", 0},
  };
  const fs::path file = fs::temp_directory_path() / ("updraft-clip-" + std::to_string(::getpid()) + ".mp4");
  for (const auto& c : cases) {
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes; }
    EXPECT_DOUBLE_EQ(engine::clipDuration(file.string()), c.seconds) << c.what;
  }
  // Removing the file first lets the last check use a path that no longer exists.
  fs::remove(file);
  EXPECT_EQ(engine::clipDuration(file.string()), 0) << "missing file";
}

}  // namespace
