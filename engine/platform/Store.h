#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The persistent typed key-value store, one JSON file in the data folder. flush() writes it
// atomically and keeps the file it replaces as "<file>.previous", and writes only when a value
// changed since the file was last written or read whole (the game flushes after every read). An
// entry that cannot be read is taken from the previous file (or dropped, when it cannot be read
// there either); a file that cannot be read at all is kept aside as "<file>.corrupt", reported,
// and the previous file is read instead (or nothing, when there is none). A path that is not a
// plain file (a folder, a pipe) is reported and never opened. The identity keys are those whose
// loss would cost the player their account: a previous file that holds them all is never replaced
// by one that lacks any.
//
// flushInBackground() hands the values as they are to the store's writer thread, which writes and
// syncs them in order (a newer hand-off replaces one not yet begun); flush() and the destructor
// wait for it, so a synchronous flush is always the last word on disk. Told when the values are
// on disk, the caller can act on them being there without waiting for the disk itself.
class Store {
 public:
  using Value = std::variant<bool, int, float, double, std::string>;
  explicit Store(std::string filePath, std::set<std::string> identityKeys = {});
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  bool getBoolForKey(const std::string& key, bool def) const;
  int getIntegerForKey(const std::string& key, int def) const;
  float getFloatForKey(const std::string& key, float def) const;
  double getDoubleForKey(const std::string& key, double def) const;
  std::string getStringForKey(const std::string& key, const std::string& def) const;
  void setBoolForKey(const std::string& key, bool v);
  void setIntegerForKey(const std::string& key, int v);
  void setFloatForKey(const std::string& key, float v);
  void setDoubleForKey(const std::string& key, double v);
  void setStringForKey(const std::string& key, const std::string& v);
  bool has(const std::string& key) const { return values_.count(key) > 0; }
  // Writes to disk now if anything changed; false (and a log line) when the disk refuses.
  bool flush();
  // The same off this thread; a failure is reported (and the write retried) at the next flush.
  // `written` hears whether the values as they are now reached the disk: on the writer thread once
  // they did (or failed to), or on this one at once when nothing was left to write or the store
  // has no thread of its own.
  void flushInBackground(std::function<void(bool ok)> written = {});
  bool isUnwritten() const { return unwritten_; }
  // Stores whose writer has a write to make or is making one (and telling who waits for it).
  static int writesInFlight();
  const std::string& path() const { return path_; }
  // Told about a broken store file that was set aside (the log and the trace use it).
  static void setProblemObserver(std::function<void(const std::string&)> o);

 private:
  using Values = std::map<std::string, Value>;
  // A store file's entries.
  struct FileContent {
    Values values;
    std::vector<std::string> unreadable;  // keys whose entries could not be read
  };
  void load();
  // The current file read: its entries that were lost or unreadable come from the previous one.
  void takeBackLostEntries(const FileContent& current, const std::optional<FileContent>& previous);
  // No current file to read: why is told, and the previous one's entries are used.
  void startFromPrevious(const std::optional<FileContent>& previous);
  std::optional<FileContent> read(const std::string& file) const;
  std::string previousPath() const;
  bool holdsIdentity(const std::set<std::string>& keys) const;
  static std::set<std::string> keysOf(const Values& values);
  template <class T>
  T get(const std::string& key, T def) const;
  void set(const std::string& key, Value v);
  // What one write puts on disk: the values as they were handed off. They are turned into the
  // file's text by the write, off the main thread when the writer makes it.
  using Snapshot = Values;
  static std::string textOf(const Values& values);
  // Writes one snapshot; what went wrong, or empty once it is on disk. On one thread at a time:
  // the writer's or, while that idles, the caller's.
  std::string writeOut(const Snapshot& snapshot);
  void noteBackgroundFailure();
  class Writer;
  std::string path_;
  std::set<std::string> identityKeys_;
  Values values_;
  bool currentIsGood_ = false;          // the file at path_ reads as a store
  bool unwritten_ = true;               // the file at path_ does not hold values_
  std::set<std::string> currentKeys_;   // the keys of the file at path_
  std::set<std::string> previousKeys_;  // the keys of the previous file
  unsigned long long handedOff_ = 0;    // hand-offs to the writer so far
  std::unique_ptr<Writer> writer_;      // last, so it stops before the rest goes
};

}  // namespace engine
