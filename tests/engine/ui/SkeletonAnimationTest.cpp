#include "engine/ui/SkeletonAnimation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "UiFixture.h"

namespace fs = std::filesystem;

namespace {

// An explosion starts inside a frame: once a skeleton was read, making another reads no file.
TEST(SkeletonAnimation, ASkeletonIsReadOncePerProcess) {
  UiFixture f;
  const fs::path res = fs::temp_directory_path() / ("updraft-skeleton-" + std::to_string(::getpid()));
  fs::create_directories(res / "Boom");
  for (const char* file : {"skeleton.json", "skeleton.atlas", "skeleton.png"})
    fs::copy_file(fs::path(UPDRAFT_TEST_RES_DIR) / "Spine" / file, res / "Boom" / file);
  engine::FileUtils::setResourceRoot(res.string());
  auto first = engine::SkeletonAnimation::create("Boom/skeleton.json", "Boom/skeleton.atlas");
  ASSERT_TRUE(first);
  fs::remove_all(res / "Boom");
  auto second = engine::SkeletonAnimation::create("Boom/skeleton.json", "Boom/skeleton.atlas");
  ASSERT_TRUE(second) << "the second needed the files again";
  EXPECT_TRUE(second->setAnimation(0, "animation", false));
  EXPECT_GT(second->visiblePieceCount(), 0u);
  // What was never read cannot be made, and is tried again next time.
  EXPECT_FALSE(engine::SkeletonAnimation::create("Boom/other.json", "Boom/skeleton.atlas"));
  fs::remove_all(res);
}

}  // namespace
