#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A stream of what happened (events, native calls, sounds, requests...) for the headless driver
// and the tests. Off unless a sink is installed; each record gets `t` and `kind`.
class Trace {
 public:
  using Sink = std::function<void(const nlohmann::json& record)>;
  static void setSink(Sink sink);
  static bool enabled();
  // `fields` is an object; `t` (seconds since the clock epoch was set) and `kind` are added.
  static void emit(const std::string& kind, const nlohmann::json& fields);
  static void setEpoch(double epochSeconds);
};

}  // namespace engine
