/*
 * Checks that loading a picture without a screen gives its true size, that broken picture files
 * give nothing, and that the font library closes and reopens along with the engine. The size test
 * walks the test resources and uses SDL_image's full decode as the reference. The failure test
 * writes damaged PNG files to a temporary folder and removes it afterwards.
 */
#include "engine/render/HeadlessRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/EngineFixture.h"
#include "engine/ui/Label.h"

namespace fs = std::filesystem;

namespace {

// The headless renderer reads sizes from the file's header; they must be what decoding gives.
TEST(HeadlessRenderer, PictureSizesFromTheHeaderMatchTheDecodedPictures) {
  engine::HeadlessRenderer renderer;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(UPDRAFT_TEST_RES_DIR)) {
    if (entry.path().extension() != ".png") continue;
    const std::string path = entry.path().string();
    SDL_Surface* decoded = IMG_Load(path.c_str());
    ASSERT_TRUE(decoded) << path;
    auto t = renderer.loadTexture(path);
    ASSERT_TRUE(t) << path;
    EXPECT_EQ(t->width, decoded->w) << path;
    EXPECT_EQ(t->height, decoded->h) << path;
    SDL_FreeSurface(decoded);
    ++checked;
  }
  // Without a floor on the count, an empty or wrong resource folder would let the loop pass
  // without comparing anything.
  EXPECT_GT(checked, 50);
}

TEST(HeadlessRenderer, FilesThatAreNoPictureLoadNothing) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("updraft-headless-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string png("\x89PNG\r\n\x1a\n", 8);
  // The explicit length matters: the literal starts with a zero byte, so building the string from
  // the bare pointer would give an empty one.
  const std::string ihdr = std::string("\0\0\0\x0dIHDR", 8);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"text", "not a picture at all, just words"},
      {"signature only", png},
      {"cut inside the header", png + ihdr + std::string("\0\0\x01", 3)},
      {"zero width", png + ihdr + std::string("\0\0\0\0\0\0\0\x10", 8)},
      {"wider than the format allows", png + ihdr + std::string("\xff\xff\xff\xff\0\0\0\x10", 8)},
  };
  engine::HeadlessRenderer renderer;
  for (const auto& c : cases) {
    const std::string path = (dir / "picture.png").string();
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes; }
    EXPECT_FALSE(renderer.loadTexture(path)) << c.name;
  }
  EXPECT_FALSE(renderer.loadTexture((dir / "absent.png").string()));
  fs::remove_all(dir);
}

}  // namespace

namespace {

// Fonts are closed with the director (nothing left open at exit) and open again for the next.
TEST(Text, FontsCloseWithTheDirectorAndOpenAgainForTheNext) {
  // The second round shows that fonts still open after a full shutdown.
  for (int round = 0; round < 2; ++round) {
    {
      // The inner block ends the fixture before the check below; the label, declared later, is
      // destroyed first.
      EngineFixture f;
      auto label = engine::Label::createWithSystemFont("飞行 42", "Microsoft YaHei", 24);
      EXPECT_GT(label->getContentSize().width, 0) << "round " << round;
      EXPECT_TRUE(TTF_WasInit());
    }
    EXPECT_FALSE(TTF_WasInit()) << "round " << round;
  }
}

}  // namespace
