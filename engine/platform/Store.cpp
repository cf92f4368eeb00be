#include "engine/platform/Store.h"

#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <cmath>
#include <limits>
#include <optional>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::function<void(const std::string&)>& problemObserver() {
  static std::function<void(const std::string&)> o;
  return o;
}
void reportProblem(const std::string& msg) {
  engine::log::warn("store: %s", msg.c_str());
  if (problemObserver()) problemObserver()(msg);
}
const char* typeName(const Store::Value& v) {
  static const char* names[] = {"bool", "int", "float", "double", "string"};
  return names[v.index()];
}
}  // namespace

void Store::setProblemObserver(std::function<void(const std::string&)> o) { problemObserver() = std::move(o); }

Store::Store(std::string filePath) : path_(std::move(filePath)) { load(); }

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
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) return std::nullopt;
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return Store::Value{static_cast<int>(n)};
  }
  if (type == "float" && v->is_number()) return Store::Value{v->get<float>()};
  if (type == "double" && v->is_number()) return Store::Value{v->get<double>()};
  if (type == "string" && v->is_string()) return Store::Value{v->get<std::string>()};
  return std::nullopt;
}
}  // namespace

std::string Store::previousPath() const { return path_ + ".previous"; }

// Reads one store file; false when it is missing or not a JSON object. Entries that cannot be
// read are dropped one by one and reported; the others stay.
bool Store::read(const std::string& file) {
  unwritten_ = true;
  auto text = FileUtils::readFile(file);
  if (!text) return false;
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return false;
  values_.clear();
  bool whole = true;
  for (const auto& [key, entry] : j.items()) {
    if (auto value = decodeEntry(entry)) {
      values_[key] = std::move(*value);
    } else {
      reportProblem("dropped unreadable entry \"" + key.substr(0, 64) + "\" of " + file);
      whole = false;
    }
  }
  // Only the store's own file, read whole, holds what is in memory.
  unwritten_ = !(whole && file == path_);
  return true;
}

void Store::load() {
  currentIsGood_ = read(path_);
  if (currentIsGood_ || !std::filesystem::exists(path_)) {
    if (!currentIsGood_) read(previousPath());
    return;
  }
  // A broken file is kept for a look, and the last good one (the file before the last write) is
  // used instead, so the player's identity survives.
  std::string aside = path_ + ".corrupt";
  std::error_code ec;
  std::filesystem::copy_file(path_, aside, std::filesystem::copy_options::overwrite_existing, ec);
  const bool fellBack = read(previousPath());
  reportProblem("unreadable store file " + path_ + "; kept as " + aside +
                (fellBack ? ", reading the previous file " + previousPath() : ", starting empty"));
}

template <class T>
T Store::get(const std::string& key, T def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  return std::visit(
      [&](const auto& v) -> T {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string> || std::is_same_v<T, std::string>) {
          if constexpr (std::is_same_v<V, T>) return v;
          else return def;
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_floating_point_v<V>) {
          // A number the integer cannot hold reads as absent.
          if (!(v >= static_cast<V>(std::numeric_limits<T>::min()) && v <= static_cast<V>(std::numeric_limits<T>::max())))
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
  if (!added && it->second == v) return;
  it->second = std::move(v);
  unwritten_ = true;
}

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
  void post(std::string text) {
    {
      std::lock_guard lock(mutex_);
      pending_ = std::move(text);
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
  }
  // Waits until nothing is pending or being written.
  void waitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
  }
  // True (once) when a write failed since the last ask.
  bool takeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failed_, false);
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return pending_ || stopping_; });
      if (!pending_) return;
      std::string text = std::move(*pending_);
      pending_.reset();
      writing_ = true;
      lock.unlock();
      const bool ok = store_.writeOut(text);
      lock.lock();
      writing_ = false;
      if (!ok) failed_ = true;
      changed_.notify_all();
    }
  }
  Store& store_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> pending_;
  bool writing_ = false, failed_ = false, stopping_ = false;
  std::thread thread_;
};

// What was handed to the writer is on disk (or failed) before the store goes.
Store::~Store() {
  if (!writer_) return;
  writer_->waitIdle();
  if (writer_->takeFailure()) reportProblem("could not write " + path_);
}

// A write that failed on the writer thread leaves the values to be written again.
void Store::noteBackgroundFailure() {
  if (!writer_ || !writer_->takeFailure()) return;
  reportProblem("could not write " + path_);
  unwritten_ = true;
}

void Store::flushInBackground() {
  if (!writer_) writer_ = std::make_unique<Writer>(*this);
  noteBackgroundFailure();
  if (!unwritten_) return;
  writer_->post(serialized());
  unwritten_ = false;
}

bool Store::flush() {
  if (writer_) {
    writer_->waitIdle();
    noteBackgroundFailure();
  }
  if (!unwritten_) return true;
  if (!writeOut(serialized())) {
    reportProblem("could not write " + path_);
    return false;
  }
  unwritten_ = false;
  return true;
}

std::string Store::serialized() const {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    nlohmann::json v;
    std::visit([&](const auto& x) {
      using X = std::decay_t<decltype(x)>;
      if constexpr (std::is_floating_point_v<X>) v = std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(0.0);
      else v = x;
    }, value);
    j[key] = {{"t", typeName(value)}, {"v", v}};
  }
  return j.dump(1);
}

bool Store::writeOut(const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // The good file on disk becomes the previous one; a broken one is never kept as previous.
  if (currentIsGood_) std::filesystem::rename(path_, previousPath(), ec);
  if (!FileUtils::writeFileAtomically(path_, text)) {
    currentIsGood_ = false;
    return false;
  }
  currentIsGood_ = true;
  return true;
}

}  // namespace engine
