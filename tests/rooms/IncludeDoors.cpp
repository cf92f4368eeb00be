/*
 * Reads the project's C++ sources and reports the includes that lead from one room to another the
 * table does not allow, as well as SDL headers in angle brackets where the room may not name them.
 * check() collects and sorts the files and passes each to checkFile(), which finds the file's room
 * with roomOf(), its permissions in doors() and the included file with resolve(). Findings gather
 * in one list, by file and then by line.
 */
#include "rooms/IncludeDoors.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {
// Used both to name a file's room and to build the table, so a new engine room needs an entry here
// and a row in doors().
const std::vector<std::string> kEngineRooms = {"engine/log",    "engine/core", "engine/platform", "engine/physics",
                                               "engine/render", "engine/ui",   "engine/app"};

struct Door {
  // Not followed further: boot may reach game, and game may reach server, but boot may not reach
  // server.
  std::set<std::string> reaches;  // besides the room itself
  bool sdl = false;               // may name SDL's headers
};

std::set<std::string> engineAnd(std::set<std::string> more) {
  more.insert(kEngineRooms.begin(), kEngineRooms.end());
  return more;
}

// Each room and the rooms below it that it may include. The engine's rooms stack
// log < core < platform, physics < render < ui < app; only the rooms holding backends name SDL.
const std::map<std::string, Door>& doors() {
  static const std::map<std::string, Door> table = {
      {"engine/log", {{}}},
      {"engine/core", {{"engine/log"}}},
      {"engine/platform", {{"engine/log", "engine/core"}, true}},
      {"engine/physics", {{"engine/log", "engine/core"}}},
      {"engine/render", {{"engine/log", "engine/core", "engine/platform"}, true}},
      {"engine/ui", {{"engine/log", "engine/core", "engine/platform", "engine/render"}}},
      {"engine/app",
       {{"engine/log", "engine/core", "engine/platform", "engine/physics", "engine/render", "engine/ui"}, true}},
      // The static tables, the codec and the run's input log, shared with the server: nothing of
      // ours below them.
      {"shared", {{}}},
      // The game starts its own server in-process, so it may reach the server's library.
      {"game", {engineAnd({"shared", "server"})}},
      {"server", {{"shared", "engine/log"}}},
      {"boot", {engineAnd({"shared", "game"})}},
      {"desktop", {engineAnd({"shared", "game", "server", "boot"})}},
      {"web", {engineAnd({"shared", "game", "server", "boot"})}},
      {"tools", {{"shared", "engine/log"}}},
  };
  return table;
}

bool isSdlHeader(const std::string& name) { return name.rfind("SDL", 0) == 0; }
}  // namespace

// The added slash keeps a folder such as "server2" from counting as "server". The two shared
// folders must be tested before the general "src/", which would make them "game". An empty result
// means no room.
std::string IncludeDoors::roomOf(const std::string& path) {
  for (const auto& room : kEngineRooms)
    if (path.rfind(room + "/", 0) == 0) return room;
  if (path.rfind("src/config/", 0) == 0 || path.rfind("src/runlog/", 0) == 0) return "shared";
  if (path.rfind("src/", 0) == 0) return "game";
  for (const char* top : {"server", "boot", "desktop", "web", "tools"})
    if (path.rfind(std::string(top) + "/", 0) == 0) return top;
  return "";
}

std::string IncludeDoors::resolve(const fs::path& includer, const std::string& included) const {
  // As the compiler looks: beside the includer, then the include paths the targets share.
  for (const fs::path& base : {includer.parent_path(), root_, root_ / "src"}) {
    std::error_code ec;
    // Folding ".." away lets roomOf() see the real folder: "../config/A.h" included from src/app
    // becomes src/config/A.h, which is shared.
    const fs::path candidate = (base / included).lexically_normal();
    if (fs::is_regular_file(candidate, ec)) return candidate.lexically_relative(root_).generic_string();
  }
  // Found in none of the three places, as with a library's header; checkFile() then lets the
  // include pass.
  return "";
}

void IncludeDoors::checkFile(const fs::path& file, std::vector<WrongWay>& found) const {
  const std::string self = file.lexically_relative(root_).generic_string();
  const std::string room = roomOf(self);
  const auto door = doors().find(room);
  if (door == doors().end()) return;
  // The # must come first on the line apart from spaces, so an include behind // is not matched.
  // Group 1 is the opening mark and group 2 the name.
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::ifstream in(file);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::smatch m;
    if (!std::regex_search(text, m, includeLine)) continue;
    const std::string included = m[2];
    if (m[1] == "<") {
      if (isSdlHeader(included) && !door->second.sdl)
        found.push_back({self, number, included, room + " may not name SDL's headers"});
      continue;
    }
    const std::string target = resolve(file, included);
    const std::string targetRoom = roomOf(target);
    if (target.empty() || targetRoom.empty() || targetRoom == room) continue;
    if (!door->second.reaches.count(targetRoom))
      found.push_back({self, number, included, room + " may not reach " + targetRoom + " (" + target + ")"});
  }
}

std::vector<IncludeDoors::WrongWay> IncludeDoors::check() const {
  std::vector<WrongWay> found;
  std::vector<fs::path> files;
  for (const char* top : {"engine", "src", "server", "boot", "desktop", "web", "tools"}) {
    std::error_code ec;
    if (!fs::is_directory(root_ / top, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / top)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".hpp")) files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) checkFile(file, found);
  return found;
}
