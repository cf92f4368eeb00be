/*
 * Writes settings to a JSON file, damages that file in many ways and checks what a newly opened
 * store makes of it. A store reads its file when constructed and writes on flush, or on a writer
 * thread after flushInBackground. Each write that replaces a good file leaves the old one beside
 * it as ".previous", which is where lost values are recovered from. Problems go to one observer
 * shared by all stores, so tests set it around the calls they watch and clear it before the
 * variables it captures are gone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Store.h"

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates runs at the same time, and the removal clears what an aborted run
    // with the same id left behind.
    dir = fs::temp_directory_path() / ("updraft-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "store.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string file;
};

TEST_F(StoreTest, TypedValuesSurviveARestart) {
  {
    // The inner scope ends this store before the next one opens the same file, as a restart would.
    engine::Store s(file);
    EXPECT_TRUE(s.getBoolForKey("Musicon", true));
    s.setBoolForKey("Musicon", false);
    s.setIntegerForKey("game_bestscore", 812);
    s.setFloatForKey("musicValue", 0.5f);
    s.setStringForKey("name", "飞行员7");
    ASSERT_TRUE(s.flush());
  }
  engine::Store s(file);
  EXPECT_FALSE(s.getBoolForKey("Musicon", true));
  EXPECT_EQ(s.getIntegerForKey("game_bestscore", 0), 812);
  EXPECT_FLOAT_EQ(s.getFloatForKey("musicValue", 1), 0.5f);
  EXPECT_EQ(s.getStringForKey("name", ""), "飞行员7");
  // The temporary file must not outlast a successful write.
  EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(StoreTest, BrokenFileIsKeptAsideReportedAndReadAsEmpty) {
  // Three kinds of damage: JSON cut off in the middle, valid JSON whose top level is a list and
  // not an object, and bytes that are no JSON at all.
  for (const char* content : {"{\"game_bestscore\": {\"t\": \"int\", \"v\": 5", "[1,2]", "\x01\x02 not json"}) {
    { std::ofstream(file, std::ios::trunc) << content; }
    std::string problem;
    engine::Store::setProblemObserver([&](const std::string& m) { problem = m; });
    engine::Store s(file);
    engine::Store::setProblemObserver(nullptr);
    EXPECT_EQ(s.getIntegerForKey("game_bestscore", 0), 0) << content;
    EXPECT_NE(problem.find("kept as"), std::string::npos) << content;
    // The copy must hold the broken bytes exactly. From the second round on, a copy from the round
    // before is already there and has to be replaced.
    EXPECT_EQ(*engine::FileUtils::readFile(file + ".corrupt"), content);
    s.setIntegerForKey("game_bestscore", 3);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(engine::Store(file).getIntegerForKey("game_bestscore", 0), 3);
  }
}

TEST_F(StoreTest, AnUnreadableEntryIsDroppedAloneAndReported) {
  {
    std::ofstream(file, std::ios::trunc) << R"({
      "playerDevice": {"t": "double", "v": 4503599627370497},
      "faceId": {"t": "int", "v": 3},
      "oops": {"t": "int", "v": "oops"},
      "huge": {"t": "int", "v": 1e300},
      "wide": {"t": "int", "v": 18446744073709551615},
      "kind": {"t": "colour", "v": 1},
      "bare": 5,
      "untyped": {"v": true}
    })";
  }
  // One report is expected for each of the six bad entries: a text where a number belongs, two
  // numbers too large for an int (1e300 and 2 to the 64th less 1), an unknown type, a bare value
  // and one without a type. The two good entries around them must still load.
  std::vector<std::string> problems;
  engine::Store::setProblemObserver([&](const std::string& m) { problems.push_back(m); });
  engine::Store s(file);
  engine::Store::setProblemObserver(nullptr);
  EXPECT_EQ(s.getDoubleForKey("playerDevice", 0), 4503599627370497.0);
  EXPECT_EQ(s.getIntegerForKey("faceId", 0), 3);
  for (const char* key : {"oops", "huge", "wide", "kind", "bare", "untyped"}) EXPECT_FALSE(s.has(key)) << key;
  EXPECT_EQ(problems.size(), 6u);
  // The file as a whole could be parsed, so it is not set aside.
  EXPECT_FALSE(fs::exists(file + ".corrupt"));
}

TEST_F(StoreTest, AnUnreadableFileGivesWayToThePreviousOne) {
  {
    engine::Store s(file);
    s.setDoubleForKey("playerDevice", 4503599627370497.0);
    ASSERT_TRUE(s.flush());
    // A changed value is needed for the second flush to write at all, and it is that write which
    // turns the first file into the previous one.
    s.setIntegerForKey("game_bestscore", 9);
    ASSERT_TRUE(s.flush());
  }
  EXPECT_TRUE(fs::exists(file + ".previous"));
  { std::ofstream(file, std::ios::trunc) << "{\"playerDevice\": {\"t\": \"dou"; }
  std::string problem;
  engine::Store::setProblemObserver([&](const std::string& m) { problem = m; });
  {
    engine::Store s(file);
    EXPECT_EQ(s.getDoubleForKey("playerDevice", 0), 4503599627370497.0);
    EXPECT_NE(problem.find("reading the previous file"), std::string::npos) << problem;
    // Writing again never makes the broken file the previous one.
    s.setIntegerForKey("game_bestscore", 10);
    ASSERT_TRUE(s.flush());
  }
  engine::Store::setProblemObserver(nullptr);
  { std::ofstream(file, std::ios::trunc) << "garbage"; }
  // The previous file still has the id, so the write of 10 did not put the broken text in its
  // place.
  EXPECT_EQ(engine::Store(file).getDoubleForKey("playerDevice", 0), 4503599627370497.0);
  // A crash between setting the old file aside and writing the new one leaves only the previous.
  fs::remove(file);
  EXPECT_EQ(engine::Store(file).getDoubleForKey("playerDevice", 0), 4503599627370497.0);
}

// Reading a double as an int drops the fraction, 12.75 to 12, but only if the result fits: 3e9 is
// above 2147483647, and NaN has no integer value. The default of -7 cannot be mistaken for a
// stored 0.
TEST_F(StoreTest, NumbersAnIntegerCannotHoldReadAsTheDefault) {
  engine::Store s(file);
  for (double v : {1e300, -1e300, 3e9, std::numeric_limits<double>::quiet_NaN()}) {
    s.setDoubleForKey("n", v);
    EXPECT_EQ(s.getIntegerForKey("n", -7), -7) << v;
  }
  s.setDoubleForKey("n", 12.75);
  EXPECT_EQ(s.getIntegerForKey("n", -7), 12);
}

TEST_F(StoreTest, FlushWritesOnlyWhenAValueChanged) {
  // The file is taken away behind the store's back: it comes back only when the store writes.
  auto written = [&](engine::Store& s) {
    // Removing a file that is not there is no error, so this works on the first call too.
    fs::remove(file);
    EXPECT_TRUE(s.flush());
    return fs::exists(file);
  };
  {
    engine::Store s(file);
    EXPECT_TRUE(written(s)) << "a store that has no file yet writes one";
    EXPECT_FALSE(written(s)) << "nothing changed";
    s.setIntegerForKey("game_bestscore", 812);
    EXPECT_TRUE(written(s));
    s.setIntegerForKey("game_bestscore", 812);
    s.getBoolForKey("Musicon", true);
    EXPECT_FALSE(written(s)) << "the same value again, and a read";
    // The stored type is part of the value. If only the numbers were compared, the file would go
    // on saying int.
    s.setFloatForKey("game_bestscore", 812);
    EXPECT_TRUE(written(s)) << "the same number as another type is a change";
    s.setStringForKey("name", "飞行员7");
    ASSERT_TRUE(s.flush());
  }
  engine::Store again(file);
  // Opening must not mark the values as changed. This check also leaves the disk without the file,
  // so the write after the next change has to bring back the whole store.
  EXPECT_FALSE(written(again)) << "just read from its file";
  again.setStringForKey("name", "飞行员8");
  EXPECT_TRUE(written(again));
  EXPECT_EQ(engine::Store(file).getStringForKey("name", ""), "飞行员8");
}

// Writes handed to the writer thread land in order and the newest wins; a write that fails there
// is reported and made again once the disk takes it.
TEST_F(StoreTest, BackgroundWritesLandInOrderAndAFailureIsWrittenAgain) {
  std::vector<std::string> problems;
  engine::Store::setProblemObserver([&](const std::string& p) { problems.push_back(p); });
  {
    engine::Store s(file);
    // Fifty writes are handed over faster than a disk need take them. Only the order and the last
    // value are checked, so writes in between may be merged.
    for (int score = 1; score <= 50; ++score) {
      s.setIntegerForKey("game_bestscore", score);
      s.flushInBackground();
    }
    // Values handed to the writer no longer count as unwritten, whether or not they are on disk
    // yet.
    EXPECT_FALSE(s.isUnwritten());
  }
  EXPECT_EQ(engine::Store(file).getIntegerForKey("game_bestscore", 0), 50) << "the store's end waits for its writer";

  const std::string blocked = (dir / "blocked" / "store.json").string();
  // A plain file named like the parent folder makes every write under that path fail, whatever
  // rights the test runs with.
  std::ofstream(dir / "blocked") << "a file where the folder should be";
  engine::Store s(blocked);
  s.setIntegerForKey("game_bestscore", 7);
  s.flushInBackground();
  EXPECT_FALSE(s.flush()) << "the write failed on the writer thread, and again here";
  EXPECT_FALSE(problems.empty());
  // With the obstacle gone the folder does not exist either, so the next flush has to create it as
  // well as write the file.
  fs::remove(dir / "blocked");
  EXPECT_TRUE(s.flush()) << "the values were still to be written";
  EXPECT_EQ(engine::Store(blocked).getIntegerForKey("game_bestscore", 0), 7);
  engine::Store::setProblemObserver(nullptr);
}

namespace {
// Keys given to the store's constructor. A key named here is expected to come back from the
// previous file even when the current one has no entry for it at all.
const std::set<std::string> kIdentity = {"playerDevice"};
// One more than 2 to the 52nd. A float, or a text with too few digits, would round it, so the
// exact comparisons below also catch lost precision.
constexpr double kDevice = 4503599627370497.0;

// The value is pasted in as raw JSON, which lets a test write entries of a wrong type. The key is
// not escaped, so it must not contain quotes.
std::string entry(const std::string& key, const std::string& typedValue) { return "\"" + key + "\": " + typedValue; }
}  // namespace

// One damaged current file and the two values a load must give with the same intact previous file
// beside it.
struct DamagedStore {
  const char* what;
  std::string current;     // the text of store.json
  double deviceAfterLoad;  // 0: absent
  int faceAfterLoad;
};

TEST_F(StoreTest, EachDamagedEntryIsTakenFromThePreviousFile) {
  // The previous file has face 3 and the current ones have 2, so the number read tells which file
  // it came from. In the last row the device is 5 for the same reason: an intact entry must not be
  // replaced by the older one.
  const std::string previous = "{" + entry("playerDevice", R"({"t": "double", "v": 4503599627370497})") + ", " +
                               entry("faceId", R"({"t": "int", "v": 3})") + "}";
  const DamagedStore cases[] = {
      {"the device id damaged",
       "{" + entry("playerDevice", R"({"t": "double", "v": "x"})") + ", " + entry("faceId", R"({"t": "int", "v": 2})") +
           "}",
       kDevice, 2},
      {"the device id missing", "{" + entry("faceId", R"({"t": "int", "v": 2})") + "}", kDevice, 2},
      {"the face damaged, the device intact",
       "{" + entry("playerDevice", R"({"t": "double", "v": 5})") + ", " +
           entry("faceId", R"({"t": "colour", "v": 2})") + "}",
       5, 3},
  };
  for (const auto& c : cases) {
    { std::ofstream(file, std::ios::trunc) << c.current; }
    { std::ofstream(file + ".previous", std::ios::trunc) << previous; }
    std::vector<std::string> problems;
    engine::Store::setProblemObserver([&](const std::string& m) { problems.push_back(m); });
    engine::Store s(file, kIdentity);
    engine::Store::setProblemObserver(nullptr);
    EXPECT_EQ(s.getDoubleForKey("playerDevice", 0), c.deviceAfterLoad) << c.what;
    EXPECT_EQ(s.getIntegerForKey("faceId", 0), c.faceAfterLoad) << c.what;
    // One report for each file, as just one entry in it is recovered. Recovering the intact
    // neighbour too would add another.
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_NE(problems[0].find("taken from " + file + ".previous"), std::string::npos) << problems[0];
    // Written back whole, so the next start reads it from the file itself.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(engine::Store(file, kIdentity).getDoubleForKey("playerDevice", 0), c.deviceAfterLoad) << c.what;
  }
}

// The same whether the writes are made here or handed to the store's writer thread.
TEST_F(StoreTest, ADamagedIdentitySurvivesAnyNumberOfWrites) {
  for (const bool inBackground : {false, true}) {
    // The second round starts with the file the first one left, but without its previous file, so
    // the one used for recovery is made in this round.
    fs::remove(file + ".previous");
    {
      engine::Store s(file, kIdentity);
      s.setDoubleForKey("playerDevice", kDevice);
      ASSERT_TRUE(s.flush());
      // The second write moves the first file, which holds the id, to the previous place. With a
      // single write there would be nothing to recover from.
      s.setIntegerForKey("game_bestscore", 1);
      ASSERT_TRUE(s.flush());
    }
    // The device id damaged in the current file, intact in the previous one.
    { std::ofstream(file, std::ios::trunc) << "{" + entry("playerDevice", R"({"t": "double", "v": null})") + "}"; }
    {
      // The id must already be recovered when the constructor returns. Otherwise the check below
      // would take this for a first start and store a new id, ending in 498, over the old one.
      engine::Store s(file, kIdentity);
      // What the game does at start: make an id only when there is none.
      if (!s.has("playerDevice")) s.setDoubleForKey("playerDevice", 4503599627370498.0);
      // Three writes, because one is not enough to show a loss: the first could push the damaged
      // file into the previous place, and the next would then leave no file with the id.
      for (int write = 2; write < 5; ++write) {
        s.setIntegerForKey("game_bestscore", write);
        if (inBackground)
          s.flushInBackground();
        else
          ASSERT_TRUE(s.flush());
      }
    }
    // The store above has ended, so writes handed to its thread are finished before the files are
    // opened here. The last of the scores 2, 3 and 4 must be the one found.
    EXPECT_EQ(engine::Store(file, kIdentity).getDoubleForKey("playerDevice", 0), kDevice) << inBackground;
    EXPECT_EQ(engine::Store(file + ".previous", kIdentity).getDoubleForKey("playerDevice", 0), kDevice) << inBackground;
    EXPECT_EQ(engine::Store(file, kIdentity).getIntegerForKey("game_bestscore", 0), 4) << inBackground;
  }
}

TEST_F(StoreTest, AStoreFileThatIsAFolderOrAPipeIsReportedAndDoesNotHoldUpTheStart) {
  for (const char* kind : {"folder", "pipe"}) {
    // Removes what the last round put here, be it a folder or a pipe, since neither could be made
    // over the other.
    fs::remove_all(file);
    {
      std::ofstream(file + ".previous", std::ios::trunc)
          << "{" + entry("playerDevice", R"({"t": "double", "v": 4503599627370497})") + "}";
    }
    if (std::string(kind) == "folder") {
      fs::create_directories(file);
    } else {
      // Opening a pipe to read blocks until someone opens it to write, and nobody does here. A
      // store that simply opened its file would hang in the constructor.
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    std::vector<std::string> problems;
    engine::Store::setProblemObserver([&](const std::string& m) { problems.push_back(m); });
    engine::Store s(file, kIdentity);
    EXPECT_EQ(s.getDoubleForKey("playerDevice", 0), kDevice) << kind;
    ASSERT_FALSE(problems.empty()) << kind;
    EXPECT_NE(problems[0].find("is a " + std::string(kind)), std::string::npos) << problems[0];
    s.setIntegerForKey("game_bestscore", 4);
    // The obstacle is still there, so the write must fail and say why, not replace the folder or
    // the pipe with a file.
    EXPECT_FALSE(s.flush()) << kind;
    EXPECT_NE(problems.back().find("could not write " + file + ": it is a " + kind), std::string::npos)
        << problems.back();
    // Handed to the writer thread, the failure is told on this thread at the next flush.
    problems.clear();
    // A new value, so that there is something to hand to the writer. The list was just emptied, so
    // what it holds afterwards comes from this attempt.
    s.setIntegerForKey("game_bestscore", 5);
    s.flushInBackground();
    EXPECT_FALSE(s.flush()) << kind;
    ASSERT_FALSE(problems.empty()) << kind;
    EXPECT_NE(problems.front().find("could not write " + file + ": it is a " + kind), std::string::npos)
        << problems.front();
    engine::Store::setProblemObserver(nullptr);
    // Nothing was put in its place, and the previous file is as it was.
    EXPECT_EQ(engine::Store(file + ".previous").getDoubleForKey("playerDevice", 0), kDevice) << kind;
  }
  fs::remove_all(file);
}
