/*
 * Resolves resource paths, settles the folder for the game's data, and reads and replaces whole
 * files. The roots and names are shared by all callers without a lock, so set them before other
 * threads use them. setDataNames counts only until dataDir() has settled on a folder, since that
 * result is kept; setDataDir replaces it at any time.
 */
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string& resRoot() {
  static std::string r = ".";
  return r;
}
std::string& dataRoot() {
  static std::string d;
  return d;
}
struct DataNames {
  std::string organization;
  std::string application = "game";
};
DataNames& dataNames() {
  static DataNames names;
  return names;
}
}  // namespace

void FileUtils::setResourceRoot(const std::string& dir) { resRoot() = dir; }
const std::string& FileUtils::resourceRoot() { return resRoot(); }

std::string FileUtils::fullPathFor(const std::string& p) {
  // An absolute path skips the resource root.
  if (!p.empty() && p[0] == '/') return p;
  return (fs::path(resRoot()) / p).string();
}

bool FileUtils::resourceExists(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(fullPathFor(p), ec);
}

void FileUtils::setDataDir(const std::string& dir) { dataRoot() = dir; }

void FileUtils::setDataNames(const std::string& organization, const std::string& application) {
  dataNames() = {organization, application};
}

std::string FileUtils::dataDir() {
  if (dataRoot().empty()) {
    const DataNames& names = dataNames();
    char* pref = SDL_GetPrefPath(names.organization.c_str(), names.application.c_str());
    // If SDL gives no folder, data goes under the working directory, "./game-data" with the
    // default name.
    std::string root = pref ? pref : "./" + names.application + "-data";
    SDL_free(pref);
    // SDL ends the path with a separator; callers join names with one of their own.
    if (root.size() > 1 && root.back() == '/') root.pop_back();
    dataRoot() = root;
  }
  std::error_code ec;
  // Repeated on each call, so a folder deleted meanwhile comes back. Failure is not reported here.
  fs::create_directories(dataRoot(), ec);
  return dataRoot();
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file comes back as an empty string; nullopt means it could not be opened.
  ss << in.rdbuf();
  return ss.str();
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& content) {
  // Beside the target, since a rename replaces a file in one step only within one file system.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    // A write may take only part of the data, so the loop goes on from where it stopped.
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so the final name does not point at content still unwritten after a
  // power cut.
  bool ok = ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::string FileUtils::programDir() {
  char* base = SDL_GetBasePath();
  // Empty when SDL cannot tell; otherwise the path ends with a separator, unlike dataDir()'s.
  if (!base) return "";
  std::string dir = base;
  SDL_free(base);
  return dir;
}

}  // namespace engine
