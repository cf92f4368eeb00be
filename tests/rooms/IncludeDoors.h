#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The one-way doors between the tree's rooms, read from the #include lines of every source file:
// the engine knows nothing of the game, each engine room reaches only the rooms below it, the
// server reaches only the shared tables and the log, and only the engine names SDL's headers.
// The build's link order enforces the same doors for symbols; this catches a header that slips
// through an include path every target shares.
class IncludeDoors {
 public:
  struct WrongWay {
    std::string file;  // relative to the tree's root
    int line = 0;
    std::string included;  // as written
    std::string reason;
  };

  explicit IncludeDoors(std::filesystem::path root) : root_(std::move(root)) {}

  // Every wrong-way include under the tree's program rooms (tests and benchmarks may reach
  // anything).
  std::vector<WrongWay> check() const;

  // The room a file of the tree belongs to ("engine/core", "game", "server", ...), empty for
  // files no door binds.
  static std::string roomOf(const std::string& relativePath);

 private:
  void checkFile(const std::filesystem::path& file, std::vector<WrongWay>& found) const;
  // The tree's file an #include "..." names, relative to the root; empty when none does.
  std::string resolve(const std::filesystem::path& includer, const std::string& included) const;

  std::filesystem::path root_;
};
