/*
 * Finds the resources folder from the program's own place and checks a folder against its
 * manifest, a text file with one relative path a line. Both answers are strings: empty means
 * nothing found from the one and nothing wrong from the other.
 */
#include "ResourceFolder.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kManifest = "manifest.txt";
}

std::string ResourceFolder::besideProgram() {
  const std::string program = engine::FileUtils::programDir();
  if (program.empty()) return "";
  for (const char* relative : {"../share/updraft/res", "../res"}) {
    std::error_code ec;
    // Resolves the ".." without needing the path to exist; a failure lands in ec and the loop
    // tries the next place.
    fs::path dir = fs::weakly_canonical(fs::path(program) / relative, ec);
    if (!ec && fs::exists(dir / kManifest, ec)) return dir.string();
  }
  return "";
}

std::string ResourceFolder::problemWith(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "resources folder " + dir + " does not exist";
  std::ifstream manifest(fs::path(dir) / kManifest);
  if (!manifest) return "resources folder " + dir + " has no " + kManifest + ": not made by the asset generator";
  std::vector<std::string> missing;
  std::size_t listed = 0;
  for (std::string path; std::getline(manifest, path);) {
    if (path.empty()) continue;
    ++listed;
    if (!fs::is_regular_file(fs::path(dir) / path, ec)) missing.push_back(path);
  }
  if (listed == 0) return "resources folder " + dir + ": its " + kManifest + " is empty";
  if (missing.empty()) return "";
  // With 3 of 200 files gone this reads "3 of 200 files missing, a.png and 2 more".
  std::string problem = "resources folder " + dir + " is incomplete: " + std::to_string(missing.size()) + " of " +
                        std::to_string(listed) + " files missing, " + missing.front();
  if (missing.size() > 1) problem += " and " + std::to_string(missing.size() - 1) + " more";
  return problem;
}
