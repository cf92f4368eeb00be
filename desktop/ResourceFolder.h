#pragma once
#include <string>

// Where the game's pictures and sounds are. Found next to the program wherever it was installed
// or built (PREFIX/share/updraft/res beside PREFIX/bin, or build/res beside build/bin), so the
// game runs from anywhere its files were put; and checked against the generator's manifest, so a
// missing or half-copied folder is named at start, not met as holes on the screen.
class ResourceFolder {
 public:
  // The folder beside the program; empty when none of the usual places holds one.
  static std::string besideProgram();
  // Empty when every file the manifest lists is there; otherwise what is wrong.
  static std::string problemWith(const std::string& dir);
};
