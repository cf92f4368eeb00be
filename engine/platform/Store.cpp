#include "engine/platform/Store.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
std::function<void(const std::string&)>& problemObserver() {
  static std::function<void(const std::string&)> o;
  return o;
}
void reportProblem(const std::string& msg) {
  std::fprintf(stderr, "store: %s\n", msg.c_str());
  if (problemObserver()) problemObserver()(msg);
}
const char* typeName(const Store::Value& v) {
  static const char* names[] = {"bool", "int", "float", "double", "string"};
  return names[v.index()];
}
}  // namespace

void Store::setProblemObserver(std::function<void(const std::string&)> o) { problemObserver() = std::move(o); }

Store::Store(std::string filePath) : path_(std::move(filePath)) { load(); }

void Store::load() {
  auto text = FileUtils::readFile(path_);
  if (!text) return;
  try {
    auto j = nlohmann::json::parse(*text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    std::map<std::string, Value> values;
    for (auto& [key, entry] : j.items()) {
      const std::string t = entry.at("t").get<std::string>();
      const auto& v = entry.at("v");
      if (t == "bool") values[key] = v.get<bool>();
      else if (t == "int") values[key] = v.get<int>();
      else if (t == "float") values[key] = v.get<float>();
      else if (t == "double") values[key] = v.get<double>();
      else if (t == "string") values[key] = v.get<std::string>();
      else throw std::runtime_error("unknown type " + t);
    }
    values_ = std::move(values);
  } catch (const std::exception& e) {
    std::string aside = path_ + ".corrupt";
    std::error_code ec;
    std::filesystem::copy_file(path_, aside, std::filesystem::copy_options::overwrite_existing, ec);
    reportProblem("unreadable store file " + path_ + " (" + e.what() + "); kept as " + aside +
                  ", starting empty");
    values_.clear();
  }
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
void Store::setBoolForKey(const std::string& k, bool v) { values_[k] = v; }
void Store::setIntegerForKey(const std::string& k, int v) { values_[k] = v; }
void Store::setFloatForKey(const std::string& k, float v) { values_[k] = v; }
void Store::setDoubleForKey(const std::string& k, double v) { values_[k] = v; }
void Store::setStringForKey(const std::string& k, const std::string& v) { values_[k] = v; }

bool Store::flush() {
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
  if (!FileUtils::writeFileAtomically(path_, j.dump(1))) {
    reportProblem("could not write " + path_);
    return false;
  }
  return true;
}

}  // namespace engine
