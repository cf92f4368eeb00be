/*
 * Puts the include check to work on two kinds of tree. The real source tree must give no finding
 * at all, while a table of small cases shows that wrong-way includes are reported and permitted
 * ones are not. Every case gets a freshly written tree with one added file, so a finding there
 * comes from that file's include. Failures in either test print the findings with file, line and
 * reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "rooms/IncludeDoors.h"

namespace fs = std::filesystem;

namespace {
std::string describe(const std::vector<IncludeDoors::WrongWay>& found) {
  std::ostringstream out;
  for (const auto& w : found) out << w.file << ":" << w.line << " includes " << w.included << ": " << w.reason << "\n";
  return out.str();
}

// A throwaway tree with a few rooms' files in it.
class SmallTree {
 public:
  // The process id keeps test processes that run at once out of each other's trees. Within one
  // process the path is the same each time, so two of these objects must not be alive together.
  // Clearing first drops what an aborted run with the same id left behind.
  SmallTree() : root_(fs::temp_directory_path() / ("updraft-doors-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    // Quoted includes are matched to files that exist, so the cases' targets are laid down here:
    // "config/Item.h" in a case is src/config/Item.h in this tree.
    for (const char* header :
         {"engine/log/Log.h", "engine/core/Node.h", "engine/render/Renderer.h", "engine/ui/Sprite.h",
          "src/app/views/game/GameLayer.h", "src/config/Item.h", "server/Api.h", "boot/GameBoot.h"})
      write(header, "#pragma once\n");
  }
  ~SmallTree() {
    // With an error code, a failed cleanup is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};
}  // namespace

TEST(IncludeDoors, TheTreeKeepsItsDoors) {
  const fs::path root = fs::path(UPDRAFT_TEST_SOURCE_DIR).parent_path();
  // A wrong root could also yield no findings and look like a pass, hence this stop.
  ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
  const auto found = IncludeDoors(root).check();
  EXPECT_TRUE(found.empty()) << describe(found);
}

TEST(IncludeDoors, WrongWaysAreFoundAndDownwardOnesPass) {
  struct Case {
    const char* file;
    const char* include;
    bool wrong;
  };
  const Case cases[] = {
      {"engine/core/Action.cpp", "#include \"engine/ui/Sprite.h\"", true},          // an engine room upward
      {"engine/render/Font.cpp", "#include \"app/views/game/GameLayer.h\"", true},  // engine to the game
      {"engine/ui/Label.cpp", "#include \"config/Item.h\"", true},                  // engine to the tables
      {"server/Routes.cpp", "#include \"app/views/game/GameLayer.h\"", true},       // server to a game view
      {"server/Store.cpp", "#include \"engine/core/Node.h\"", true},                // server to the engine
      {"src/app/views/Foo.cpp", "#include <SDL.h>", true},                          // the game to SDL
      {"src/app/core/Bar.cpp", "  #  include <SDL_mixer.h>", true},
      {"engine/core/Clock.cpp", "#include <SDL.h>", true},        // core stays portable
      {"src/app/Baz.cpp", "#include \"boot/GameBoot.h\"", true},  // the game to its shell
      {"engine/ui/Label.cpp", "#include \"engine/render/Renderer.h\"", false},
      {"engine/render/Font.cpp", "#include <SDL_ttf.h>", false},
      {"server/Main.cpp", "#include \"engine/log/Log.h\"", false},
      {"server/Rules.cpp", "#include \"config/Item.h\"", false},
      {"src/app/views/game/GameCourse.cpp", "#include \"app/views/game/GameLayer.h\"", false},
      {"src/app/Qux.cpp", "#include \"server/Api.h\"", false},
      {"desktop/Main.cpp", "#include \"boot/GameBoot.h\"", false},
      {"tests/engine/AnyTest.cpp", "#include \"app/views/game/GameLayer.h\"", false},  // tests reach anything
      {"engine/ui/Sprite.cpp", "#include \"Sprite.h\"", false},                        // beside itself
  };
  for (const auto& c : cases) {
    SmallTree tree;
    tree.write(c.file, std::string("// a file\n") + c.include + "\n");
    const auto found = IncludeDoors(tree.root()).check();
    EXPECT_EQ(found.size(), c.wrong ? 1u : 0u) << c.file << ": " << c.include << "\n" << describe(found);
    // EXPECT_EQ carries on after a failure, so the size is asked again before found[0] is touched.
    if (c.wrong && found.size() == 1) {
      EXPECT_EQ(found[0].file, c.file);
      EXPECT_EQ(found[0].line, 2);
    }
  }
}
