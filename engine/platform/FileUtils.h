#pragma once
#include <optional>
#include <string>

namespace engine {

// Where the game's pictures and sounds live, and where its own data is kept.
class FileUtils {
 public:
  static void setResourceRoot(const std::string& dir);
  static const std::string& resourceRoot();
  // Full path of a resource path such as "Common/bg_loading.png".
  static std::string fullPathFor(const std::string& resourcePath);
  static bool resourceExists(const std::string& resourcePath);
  // The user's data folder (SDL's pref path unless overridden); created on demand.
  static void setDataDir(const std::string& dir);
  // The names the pref path goes by (organisation, then application), handed in by the game
  // before its data folder is first asked for; "game" with no organisation until then.
  static void setDataNames(const std::string& organization, const std::string& application);
  static std::string dataDir();
  static std::optional<std::string> readFile(const std::string& fullPath);
  // The folder the running program lives in, ending in "/" (empty when it cannot be told).
  static std::string programDir();
  // Temp file, fsync, rename: a crash never leaves a half-written file.
  static bool writeFileAtomically(const std::string& fullPath, const std::string& content);
};

}  // namespace engine
