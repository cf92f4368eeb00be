#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

// The persistent typed key-value store, one JSON file in the data folder. flush() writes it
// atomically and keeps the file it replaces as "<file>.previous", and writes only when a value
// changed since the file was last written or read whole (the game flushes after every read). An
// entry that cannot be read is dropped alone; a file that cannot be read at all is kept aside as
// "<file>.corrupt", reported, and the previous file is read instead (or nothing, when there is none).
//
// flushInBackground() hands the values as they are to the store's writer thread, which writes and
// syncs them in order (a newer hand-off replaces one not yet begun); flush() and the destructor
// wait for it, so a synchronous flush is always the last word on disk.
class Store {
 public:
  using Value = std::variant<bool, int, float, double, std::string>;
  explicit Store(std::string filePath);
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
  void flushInBackground();
  bool isUnwritten() const { return unwritten_; }
  const std::string& path() const { return path_; }
  // Told about a broken store file that was set aside (the log and the trace use it).
  static void setProblemObserver(std::function<void(const std::string&)> o);

 private:
  void load();
  bool read(const std::string& file);
  std::string previousPath() const;
  template <class T> T get(const std::string& key, T def) const;
  void set(const std::string& key, Value v);
  std::string serialized() const;
  bool writeOut(const std::string& text);  // on one thread at a time: the writer's or, while it idles, the caller's
  void noteBackgroundFailure();
  class Writer;
  std::unique_ptr<Writer> writer_;
  std::string path_;
  std::map<std::string, Value> values_;
  bool currentIsGood_ = false;  // the file at path_ reads as a store
  bool unwritten_ = true;       // the file at path_ does not hold values_
};

}  // namespace engine
