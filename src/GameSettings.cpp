#include "GameSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"

GameSettings& gameSettings() {
  static GameSettings s;
  return s;
}

bool GameSettings::loadFile(const std::string& path, std::string* error) {
  auto text = engine::FileUtils::readFile(path);
  if (!text) return true;
  try {
    auto j = nlohmann::json::parse(*text);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    showFps = j.value("showFps", showFps);
    server = j.value("server", server);
    analyticsGameKey = j.value("analyticsGameKey", analyticsGameKey);
    analyticsSecretKey = j.value("analyticsSecretKey", analyticsSecretKey);
    ads = j.value("ads", ads);
    httpConnectTimeout = j.value("httpConnectTimeout", httpConnectTimeout);
    httpReadTimeout = j.value("httpReadTimeout", httpReadTimeout);
    httpDeadline = j.value("httpDeadline", httpDeadline);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = "settings file " + path + ": " + e.what();
    return false;
  }
}

void GameSettings::loadEnvironment() {
  auto env = [](const char* name, std::string& into) {
    if (const char* v = std::getenv(name)) into = v;
  };
  env("UPDRAFT_SERVER", server);
  env("UPDRAFT_ADS", ads);
  env("UPDRAFT_ANALYTICS_GAME_KEY", analyticsGameKey);
  env("UPDRAFT_ANALYTICS_SECRET_KEY", analyticsSecretKey);
}
