#include <gtest/gtest.h>

#include <climits>

#include <filesystem>

#include "app/core/GameConfig.h"
#include "app/model/ReadWriter.h"
#include "support/GameHarness.h"

namespace {
using T = GameConfig::saveValueType;
using V = ReadWriter::Value;

struct WriteCase {
  const char* type;
  V written;
  V readBack;
};
}  // namespace

// Each write lands on disk by itself: handed to the store's writer thread at the frame's end (the
// save's own call writes nothing), and once the writer is done a second reader sees it.
TEST(ReadWriter, EveryTypedWriteReachesTheDiskAtTheFramesEnd) {
  GameHarness h("readwriter", false);
  const std::string file = (h.dataDir() / "rw.json").string();
  const WriteCase cases[] = {
      {T::kTypeBool, V{false}, V{false}},
      {T::kTypeInteger, V{812.7}, V{812}},  // an integer keeps the whole part only
      {T::kTypeInteger, V{-3.9}, V{-3}},
      {T::kTypeInteger, V{1e300}, V{INT_MAX}},  // held to the integer range
      {T::kTypeInteger, V{-1e300}, V{INT_MIN}},
      {T::kTypeFloat, V{0.5}, V{0.5f}},
      {T::kTypeDouble, V{0.25}, V{0.25}},
      {T::kTypeString, V{std::string("飞行员7")}, V{std::string("飞行员7")}},
  };
  ReadWriter writer(file);
  for (const auto& c : cases) {
    writer.saveInfoToCache(c.type, "key", c.written);
    EXPECT_TRUE(writer.store().isUnwritten()) << c.type;
    h.step();
    EXPECT_FALSE(writer.store().isUnwritten()) << "handed to the writer at the frame's end: " << c.type;
    writer.store().flush();  // waits for the writer thread; nothing is left for it to write
    ReadWriter reader(file);
    EXPECT_EQ(reader.getInfoFromCache(c.type, "key"), c.readBack) << c.type;
  }
}

TEST(ReadWriter, DefaultsAndUnknownTypes) {
  GameHarness h("readwriter-defaults", false);
  const std::string file = (h.dataDir() / "rw.json").string();
  ReadWriter rw(file);
  EXPECT_EQ(rw.getInfoFromCache(T::kTypeBool, "never"), V{false}) << "no default reads as 0";
  EXPECT_EQ(rw.getInfoFromCache(T::kTypeInteger, "never"), V{0});
  EXPECT_EQ(rw.getInfoFromCache(T::kTypeBool, "never", V{true}), V{true});
  EXPECT_EQ(rw.getInfoFromCache(T::kTypeFloat, "never", V{1.0f}), V{1.0f});

  rw.saveInfoToCache("kTypeList", "odd", V{5});
  EXPECT_EQ(rw.getInfoFromCache("kTypeList", "odd"), std::nullopt);
  EXPECT_EQ(rw.getInfoFromCache(T::kTypeInteger, "odd", V{-1}), V{-1}) << "an unknown type stores nothing";
  rw.store().flush();
  EXPECT_TRUE(std::filesystem::exists(file)) << "and still flushes";
}
