/*
 * Maps typed reads and writes onto engine::Store and gathers the disk writes they cause. The type
 * name picks the store accessor, and values are converted to that type on the way. Both directions
 * end in flush(), which keeps at most one request waiting with the director and starts the store's
 * background write when that request runs. The shortcuts at the end take the same route.
 */
#include "app/model/ReadWriter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/core/GameConfig.h"
#include "app/model/PlayerIdentity.h"
#include "engine/app/Director.h"

namespace {
using T = GameConfig::saveValueType;
// Text is not parsed: "12" saved as an integer stores 0. A bool counts as 1 or 0.
double asNumber(const ReadWriter::Value& v) {
  return std::visit(
      [](const auto& x) -> double {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::string>)
          return 0.0;
        else
          return static_cast<double>(x);
      },
      v);
}
// The whole part, held to the integer range (a cast of a number outside it is undefined).
int wholeInteger(double v) {
  // clamp would let NaN through to the cast, so it is caught first.
  if (std::isnan(v)) return 0;
  // -2.7 becomes -2, and 3000000000 becomes 2147483647.
  return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
// Numbers are not formatted; anything but a string gives empty text.
std::string asText(const ReadWriter::Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}
}  // namespace

ReadWriter::ReadWriter(const std::string& storeFile) : store_(storeFile, {PlayerIdentity::kDeviceKey}) {}

void ReadWriter::saveInfoToCache(const std::string& type, const std::string& key, const Value& value) {
  if (type == T::kTypeBool)
    store_.setBoolForKey(key, asNumber(value) != 0);
  else if (type == T::kTypeInteger)
    store_.setIntegerForKey(key, wholeInteger(asNumber(value)));
  else if (type == T::kTypeFloat)
    store_.setFloatForKey(key, static_cast<float>(asNumber(value)));
  else if (type == T::kTypeDouble)
    store_.setDoubleForKey(key, asNumber(value));
  else if (type == T::kTypeString)
    store_.setStringForKey(key, asText(value));
  flush();
}

std::optional<ReadWriter::Value> ReadWriter::getInfoFromCache(const std::string& type, const std::string& key,
                                                              const std::optional<Value>& def) {
  // An absent default reads as 0 (so a bool read without default is false).
  Value d = def.value_or(Value{0});
  // Stays empty when no type name matches.
  std::optional<Value> out;
  if (type == T::kTypeBool)
    out = store_.getBoolForKey(key, asNumber(d) != 0);
  else if (type == T::kTypeInteger)
    out = store_.getIntegerForKey(key, wholeInteger(asNumber(d)));
  else if (type == T::kTypeFloat)
    out = store_.getFloatForKey(key, static_cast<float>(asNumber(d)));
  else if (type == T::kTypeDouble)
    out = store_.getDoubleForKey(key, asNumber(d));
  else if (type == T::kTypeString)
    out = store_.getStringForKey(key, asText(d));
  flush();
  return out;
}

// Several saves in one frame make one write, at the frame's end and on the store's writer thread,
// so a frame that saves (a death) costs the main thread no disk time.
void ReadWriter::flush() {
  // Nothing changed, or a request is already waiting that will cover this change too.
  if (!store_.isUnwritten() || *flushPosted_) return;
  // Without a director there is no frame to wait for, so the write starts right away.
  auto* director = engine::Director::get();
  if (!director) {
    store_.flushInBackground();
    return;
  }
  *flushPosted_ = true;
  // The captured `this` is valid only while flushPosted_ lives, so the lock has to succeed before
  // any member is touched. The flag is cleared first, so that a later save can post again.
  director->performInMainThread([this, posted = std::weak_ptr<bool>(flushPosted_)] {
    auto alive = posted.lock();
    if (!alive) return;
    *alive = false;
    store_.flushInBackground();
  });
}

// A request still waiting does nothing once the flag is gone, so unwritten changes have to be
// handed over here, while store_ still exists.
ReadWriter::~ReadWriter() {
  if (store_.isUnwritten()) store_.flushInBackground();
}

// The type constant and the std::get type have to agree here and in the other getters: get throws
// on another alternative, and a known type is what fills the optional.
bool ReadWriter::getBool(const std::string& key, bool def) {
  return std::get<bool>(*getInfoFromCache(T::kTypeBool, key, def));
}
int ReadWriter::getInteger(const std::string& key, int def) {
  return std::get<int>(*getInfoFromCache(T::kTypeInteger, key, def));
}
float ReadWriter::getFloat(const std::string& key, float def) {
  return std::get<float>(*getInfoFromCache(T::kTypeFloat, key, def));
}
void ReadWriter::setBool(const std::string& key, bool v) { saveInfoToCache(T::kTypeBool, key, v); }
void ReadWriter::setInteger(const std::string& key, int v) { saveInfoToCache(T::kTypeInteger, key, v); }
