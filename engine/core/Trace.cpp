/*
 * Stamps each emitted event with time and kind and passes it to one sink shared by all callers.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"

namespace engine {
namespace {
Trace::Sink sink;
double epoch = 0;
}  // namespace

void Trace::setSink(Sink s) { sink = std::move(s); }
bool Trace::enabled() { return static_cast<bool>(sink); }
void Trace::setEpoch(double e) { epoch = e; }

void Trace::emit(const std::string& kind, const nlohmann::json& fields) {
  if (!sink) return;
  nlohmann::json rec = nlohmann::json::object();
  rec["t"] = std::round((Clock::now() - epoch) * 1000.0) / 1000.0;
  rec["kind"] = kind;
  // Copied last, so a field named t or kind replaces the value set above.
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) rec[k] = v;
  sink(rec);
}

}  // namespace engine
