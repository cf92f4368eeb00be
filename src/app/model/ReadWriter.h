#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/platform/Store.h"

// The typed wrapper over the persistent store. Every read and every write flushes: what changed
// goes to disk at the end of the frame, written off the main thread.
class ReadWriter {
 public:
  using Value = engine::Store::Value;
  explicit ReadWriter(const std::string& storeFile);
  ~ReadWriter();
  ReadWriter(const ReadWriter&) = delete;
  ReadWriter& operator=(const ReadWriter&) = delete;

  // valueType is a member of GameConfig::saveValueType; an unknown type stores nothing (and
  // still flushes) or reads absent.
  void saveInfoToCache(const std::string& valueType, const std::string& key, const Value& value);
  std::optional<Value> getInfoFromCache(const std::string& valueType, const std::string& key,
                                        const std::optional<Value>& def = std::nullopt);
  void flush();

  // Typed shortcuts over the two calls above.
  bool getBool(const std::string& key, bool def);
  int getInteger(const std::string& key, int def);
  float getFloat(const std::string& key, float def);
  void setBool(const std::string& key, bool v);
  void setInteger(const std::string& key, int v);

  // Direct store access (the login's device id and face id are read and written without flush).
  engine::Store& store() { return store_; }

 private:
  engine::Store store_;
  // Set while a write is asked for at the frame's end; the ask holds it weakly, so a writer gone
  // by then is left alone.
  std::shared_ptr<bool> flushPosted_ = std::make_shared<bool>(false);
};
