#include <chrono>
#include <string>
#include <thread>

#include "app/model/ReadWriter.h"
#include "engine/platform/Store.h"
#include "game/runend/RunEndFixture.h"

namespace {

// The game's saves are written at the frame's end, off the main thread; a commit that credits the
// player is on disk before it goes out all the same: whenever the outbox is seen sending, from the
// very call that queued it on, a second reader of the store file finds the commit there. The
// frame that queued it does not wait for the disk.
TEST_F(RunEndTest, ACommitIsOnDiskBeforeItIsSent) {
  auto& outbox = networkManager->outbox();
  const std::string id = outbox.post(1234, 5);
  ASSERT_FALSE(id.empty());
  const auto onDisk = [&] {
    engine::Store file(readWriter->store().path());
    return file.getStringForKey("commit_outbox", "").find(id) != std::string::npos;
  };
  // Frame by frame until it goes out (the write takes what the disk takes).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!outbox.sending() && std::chrono::steady_clock::now() < deadline) {
    harness.step();
    if (!outbox.sending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(outbox.sending());
  EXPECT_TRUE(onDisk());
}

}  // namespace
