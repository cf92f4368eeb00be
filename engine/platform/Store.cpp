#include "engine/platform/Store.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StorePersistence.h"
#include "engine/platform/Work.h"

namespace engine {
namespace {
// One observer for all stores. The function-local static is built on first use, so a store created
// during static initialization can already report.
std::function<void(const std::string&)>& problemObserver() {
  static std::function<void(const std::string&)> o;
  return o;
}
void reportProblem(const std::string& msg) {
  engine::log::warn("store: %s", msg.c_str());
  if (problemObserver()) problemObserver()(msg);
}
const char* typeName(const Store::Value& v) {
  // Indexed by the variant, so the order must match the alternatives of Store::Value. The words
  // are also the tags decodeEntry() looks for; changing one makes saved entries unreadable.
  static const char* names[] = {"bool", "int", "float", "double", "string"};
  return names[v.index()];
}
}  // namespace

void Store::setProblemObserver(std::function<void(const std::string&)> o) { problemObserver() = std::move(o); }

Store::Store(std::string filePath, std::set<std::string> identityKeys)
    : path_(std::move(filePath)), identityKeys_(std::move(identityKeys)) {
  load();
}

namespace {
// The entry's value, or nothing when its type tag and value do not go together.
std::optional<Store::Value> decodeEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto t = entry.find("t");
  const auto v = entry.find("v");
  if (t == entry.end() || v == entry.end() || !t->is_string()) return std::nullopt;
  const std::string& type = t->get_ref<const std::string&>();
  if (type == "bool" && v->is_boolean()) return Store::Value{v->get<bool>()};
  if (type == "int" && v->is_number_integer()) {
    const auto n = v->get<long long>();
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX))
      return std::nullopt;
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return Store::Value{static_cast<int>(n)};
  }
  if (type == "float" && v->is_number()) return Store::Value{v->get<float>()};
  if (type == "double" && v->is_number()) return Store::Value{v->get<double>()};
  if (type == "string" && v->is_string()) return Store::Value{v->get<std::string>()};
  return std::nullopt;
}

// What the path is when it is there but not a plain file (opening a pipe would wait for a writer
// forever); empty for a plain file or nothing at all.
std::string notAPlainFile(const std::string& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return {};
  if (std::filesystem::is_directory(status)) return "a folder";
  if (std::filesystem::is_fifo(status)) return "a pipe";
  return "not a plain file";
}
}  // namespace

std::string Store::previousPath() const { return path_ + ".previous"; }

std::set<std::string> Store::keysOf(const Values& values) {
  std::set<std::string> keys;
  for (const auto& [key, value] : values) keys.insert(key);
  return keys;
}

bool Store::holdsIdentity(const std::set<std::string>& keys) const {
  return !identityKeys_.empty() && std::all_of(identityKeys_.begin(), identityKeys_.end(),
                                               [&](const std::string& key) { return keys.count(key) > 0; });
}

// Reads one store file; absent when it is missing, not a plain file or not a JSON object.
std::optional<Store::FileContent> Store::read(const std::string& file) const {
  if (!notAPlainFile(file).empty()) return std::nullopt;
  auto text = FileUtils::readFile(file);
  if (!text) return std::nullopt;
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  FileContent content;
  for (const auto& [key, entry] : j.items()) {
    if (auto value = decodeEntry(entry)) {
      content.values[key] = std::move(*value);
    } else {
      content.unreadable.push_back(key);
    }
  }
  return content;
}

void Store::load() {
  const auto current = read(path_);
  const auto previous = read(previousPath());
  if (previous) previousKeys_ = keysOf(previous->values);
  if (current)
    takeBackLostEntries(*current, previous);
  else
    startFromPrevious(previous);
}

void Store::takeBackLostEntries(const FileContent& current, const std::optional<FileContent>& previous) {
  const auto fromPrevious = [&](const std::string& key) -> const Value* {
    if (!previous) return nullptr;
    const auto found = previous->values.find(key);
    return found == previous->values.end() ? nullptr : &found->second;
  };
  currentIsGood_ = true;
  values_ = current.values;
  currentKeys_ = keysOf(values_);
  unwritten_ = false;
  // Entries the file lost are taken from the one before it; an identity is never dropped by
  // the store itself, so a missing one is taken back too.
  std::vector<std::string> lost = current.unreadable;
  for (const auto& key : identityKeys_) {
    if (!values_.count(key) && std::find(lost.begin(), lost.end(), key) == lost.end()) lost.push_back(key);
  }
  for (const auto& key : lost) {
    const Value* earlier = fromPrevious(key);
    const bool unreadable =
        std::find(current.unreadable.begin(), current.unreadable.end(), key) != current.unreadable.end();
    if (earlier) {
      values_[key] = *earlier;
      unwritten_ = true;
      reportProblem(std::string(unreadable ? "unreadable" : "missing") + " entry \"" + key.substr(0, 64) + "\" of " +
                    path_ + " taken from " + previousPath());
    } else if (unreadable) {
      unwritten_ = true;
      reportProblem("dropped unreadable entry \"" + key.substr(0, 64) + "\" of " + path_);
    }
  }
}

void Store::startFromPrevious(const std::optional<FileContent>& previous) {
  unwritten_ = true;
  const std::string odd = notAPlainFile(path_);
  if (!odd.empty()) {
    reportProblem("store file " + path_ + " is " + odd + ", so it is neither read nor saved until it is moved away" +
                  (previous ? "; reading the previous file " + previousPath() : "; starting empty"));
  } else if (std::filesystem::exists(path_)) {
    // A broken file is kept for a look, and the last good one (the file before the last write)
    // is used instead, so the player's identity survives.
    std::string aside = path_ + ".corrupt";
    std::error_code ec;
    std::filesystem::copy_file(path_, aside, std::filesystem::copy_options::overwrite_existing, ec);
    reportProblem("unreadable store file " + path_ + "; kept as " + aside +
                  (previous ? ", reading the previous file " + previousPath() : ", starting empty"));
  }
  if (previous) values_ = previous->values;
}

template <class T>
T Store::get(const std::string& key, T def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  return std::visit(
      [&](const auto& v) -> T {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string> || std::is_same_v<T, std::string>) {
          if constexpr (std::is_same_v<V, T>)
            return v;
          else
            return def;
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_floating_point_v<V>) {
          // A number the integer cannot hold reads as absent.
          if (!(v >= static_cast<V>(std::numeric_limits<T>::min()) &&
                v <= static_cast<V>(std::numeric_limits<T>::max())))
            return def;
          return static_cast<T>(v);
        } else {
          return static_cast<T>(v);
        }
      },
      it->second);
}

bool Store::getBoolForKey(const std::string& k, bool d) const { return get<bool>(k, d); }
int Store::getIntegerForKey(const std::string& k, int d) const { return get<int>(k, d); }
float Store::getFloatForKey(const std::string& k, float d) const { return get<float>(k, d); }
double Store::getDoubleForKey(const std::string& k, double d) const { return get<double>(k, d); }
std::string Store::getStringForKey(const std::string& k, const std::string& d) const { return get<std::string>(k, d); }
void Store::setBoolForKey(const std::string& k, bool v) { set(k, v); }
void Store::setIntegerForKey(const std::string& k, int v) { set(k, v); }
void Store::setFloatForKey(const std::string& k, float v) { set(k, v); }
void Store::setDoubleForKey(const std::string& k, double v) { set(k, v); }
void Store::setStringForKey(const std::string& k, const std::string& v) { set(k, v); }

void Store::set(const std::string& key, Value v) {
  auto [it, added] = values_.try_emplace(key, v);
  // The comparison covers the type as well as the value, so int 1 over bool true is a change,
  // while storing the same int again causes no write.
  if (!added && it->second == v) return;
  it->second = std::move(v);
  unwritten_ = true;
}

namespace {
std::atomic<int> busyWriters{0};
}  // namespace

int Store::writesInFlight() { return busyWriters.load(); }

// One thread that writes the store's file, so the main thread never waits on the disk.
class Store::Writer {
 public:
  explicit Writer(Store& store) : store_(store) {}
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // The hand-offs are numbered from 1 in order; a newer one holds every value an older one held.
  void post(Snapshot snapshot, unsigned long long number) {
    {
      std::lock_guard lock(mutex_);
      if (!pending_ && !writing_) ++busyWriters;
      pending_ = std::move(snapshot);
      pendingNumber_ = number;
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
  }
  // `written` runs once the hand-off `number` and those before it are written (or failed): here at
  // once when they are, else on the writer thread.
  void whenWritten(unsigned long long number, std::function<void(bool ok)> written) {
    bool ok = true;
    {
      std::lock_guard lock(mutex_);
      if (done_ < number) {
        waiting_.push_back({number, std::move(written)});
        return;
      }
      ok = lastOk_;
    }
    written(ok);
  }
  // Waits until nothing is pending or being written.
  void waitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
  }
  // What went wrong with the writes since the last ask (empty when nothing did), for the caller's
  // thread to report: the problem observer is the main thread's.
  std::string takeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, {});
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return pending_ || stopping_; });
      if (!pending_) return;
      Snapshot snapshot = std::move(*pending_);
      const unsigned long long number = pendingNumber_;
      pending_.reset();
      writing_ = true;
      lock.unlock();
      std::string failure = store_.writeOut(snapshot);
      lock.lock();
      done_ = number;
      lastOk_ = failure.empty();
      std::vector<Waiting> answered;
      for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->number > number) {
          ++it;
          continue;
        }
        answered.push_back(std::move(*it));
        it = waiting_.erase(it);
      }
      if (!failure.empty()) failure_ = std::move(failure);
      const bool ok = lastOk_;
      lock.unlock();
      for (auto& w : answered) w.written(ok);
      lock.lock();
      writing_ = false;
      if (!pending_) --busyWriters;
      changed_.notify_all();
    }
  }
  struct Waiting {
    unsigned long long number;
    std::function<void(bool ok)> written;
  };
  Store& store_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Snapshot> pending_;
  unsigned long long pendingNumber_ = 0;
  unsigned long long done_ = 0;  // the newest hand-off written or failed
  bool lastOk_ = true;
  std::vector<Waiting> waiting_;
  bool writing_ = false, stopping_ = false;
  std::string failure_;
  std::thread thread_;
};

// What was handed to the writer is on disk (or failed) before the store goes.
Store::~Store() {
  if (!writer_) return;
  writer_->waitIdle();
  if (const std::string failure = writer_->takeFailure(); !failure.empty()) reportProblem(failure);
}

// A write that failed on the writer thread leaves the values to be written again.
void Store::noteBackgroundFailure() {
  if (!writer_) return;
  const std::string failure = writer_->takeFailure();
  if (failure.empty()) return;
  reportProblem(failure);
  unwritten_ = true;
}

void Store::flushInBackground(std::function<void(bool ok)> written) {
  // Without threads of its own (the browser, whose files are in memory) the write is made here.
  if (workLaunch() != std::launch::async) {
    const bool ok = flush();
    if (written) written(ok);
    return;
  }
  if (!writer_) writer_ = std::make_unique<Writer>(*this);
  noteBackgroundFailure();
  if (unwritten_) {
    writer_->post(values_, ++handedOff_);
    unwritten_ = false;
  }
  if (written) writer_->whenWritten(handedOff_, std::move(written));
}

bool Store::flush() {
  if (writer_) {
    writer_->waitIdle();
    noteBackgroundFailure();
  }
  if (!unwritten_) return true;
  if (const std::string failure = writeOut(values_); !failure.empty()) {
    reportProblem(failure);
    return false;
  }
  unwritten_ = false;
  return true;
}

std::string Store::textOf(const Values& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, value] : values) {
    nlohmann::json v;
    std::visit(
        [&](const auto& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_floating_point_v<X>)
            v = std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(0.0);
          else
            v = x;
        },
        value);
    j[key] = {{"t", typeName(value)}, {"v", v}};
  }
  return j.dump(1);
}

std::string Store::writeOut(const Snapshot& snapshot) {
  if (const std::string odd = notAPlainFile(path_); !odd.empty()) return "could not write " + path_ + ": it is " + odd;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // The good file on disk becomes the previous one; a broken one is never kept as previous, nor
  // one without the identity the previous file holds.
  bool moved = false;
  if (currentIsGood_ && !(holdsIdentity(previousKeys_) && !holdsIdentity(currentKeys_))) {
    std::filesystem::rename(path_, previousPath(), ec);
    moved = !ec;
    if (moved) previousKeys_ = currentKeys_;
  }
  if (!FileUtils::writeFileAtomically(path_, textOf(snapshot))) {
    if (moved) currentIsGood_ = false;
    return "could not write " + path_;
  }
  currentIsGood_ = true;
  currentKeys_ = keysOf(snapshot);
  persistWrites();
  return {};
}

}  // namespace engine
