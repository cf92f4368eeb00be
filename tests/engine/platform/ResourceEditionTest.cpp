/*
 * Builds a small resource tree on disk and checks which file a relative path leads to: the
 * edition's copy if there is one, otherwise the root's, while absolute paths pass through
 * unchanged. The root and the edition are process-wide settings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"

namespace {
namespace fs = std::filesystem;

// An edition's folder stands in for the files it has, and only for those.
TEST(ResourceEdition, TheEditionsOwnFilesWinAndTheRestComeFromTheRoot) {
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("updraft-edition-" + std::to_string(::getpid()));
  fs::create_directories(root / "en" / "Login");
  fs::create_directories(root / "Login");
  for (const char* f : {"Login/btn_start.png", "Login/bg.png", "en/Login/btn_start.png"}) std::ofstream(root / f) << f;
  engine::FileUtils::setResourceRoot(root.string());

  engine::FileUtils::setResourceEdition("en");
  EXPECT_EQ(engine::FileUtils::fullPathFor("Login/btn_start.png"), (root / "en/Login/btn_start.png").string());
  EXPECT_EQ(engine::FileUtils::fullPathFor("Login/bg.png"), (root / "Login/bg.png").string());
  EXPECT_EQ(engine::FileUtils::fullPathFor("/abs/path.png"), "/abs/path.png");

  engine::FileUtils::setResourceEdition("");
  EXPECT_EQ(engine::FileUtils::fullPathFor("Login/btn_start.png"), (root / "Login/btn_start.png").string());
  // An edition without a folder falls back to the root for every file asked for.
  engine::FileUtils::setResourceEdition("missing");
  EXPECT_EQ(engine::FileUtils::fullPathFor("Login/btn_start.png"), (root / "Login/btn_start.png").string());

  // Cleared so that later tests do not look in an edition.
  engine::FileUtils::setResourceEdition("");
  fs::remove_all(root);
}
}  // namespace
