#include "engine/platform/Store.h"

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/platform/StorePersistence.h"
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

bool Store::flush() {
  if (!unwritten_) return true;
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
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // The good file on disk becomes the previous one; a broken one is never kept as previous.
  if (currentIsGood_) std::filesystem::rename(path_, previousPath(), ec);
  if (!FileUtils::writeFileAtomically(path_, j.dump(1))) {
    reportProblem("could not write " + path_);
    currentIsGood_ = false;
    return false;
  }
  currentIsGood_ = true;
  unwritten_ = false;
  persistWrites();
  return true;
}

}  // namespace engine
