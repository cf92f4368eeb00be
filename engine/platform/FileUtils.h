#pragma once
#include <optional>
#include <string>

namespace engine {

// Where the game's pictures and sounds live, and where its own data is kept.
class FileUtils {
 public:
  static void setResourceRoot(const std::string& dir);
  static const std::string& resourceRoot();
  // A subfolder of the resources ("en") whose files stand in for those of the same path below
  // the root: an edition's own pictures. Empty (the default) uses the root's files only.
  static void setResourceEdition(const std::string& folder);
  // Full path of a resource path such as "Common/bg_loading.png" (the edition's own when it has one).
  static std::string fullPathFor(const std::string& resourcePath);
  static bool resourceExists(const std::string& resourcePath);
  // The user's data folder (SDL's pref path unless overridden); created on demand.
  static void setDataDir(const std::string& dir);
  // The names the pref path goes by (organisation, then application), handed in by the game
  // before its data folder is first asked for; "game" with no organisation until then.
  static void setDataNames(const std::string& organization, const std::string& application);
  static std::string dataDir();
  // The user's settings folder for the application: $XDG_CONFIG_HOME/NAME, else ~/.config/NAME;
  // empty when neither can be told. Not created.
  static std::string configDir();
  static std::optional<std::string> readFile(const std::string& fullPath);
  // The folder the running program lives in, ending in "/" (empty when it cannot be told).
  static std::string programDir();
  // Temp file, fsync, rename: a crash never leaves a half-written file.
  static bool writeFileAtomically(const std::string& fullPath, const std::string& content);
};

}  // namespace engine
