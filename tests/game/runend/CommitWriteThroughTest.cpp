#include <string>

#include "app/model/ReadWriter.h"
#include "engine/platform/Store.h"
#include "game/runend/RunEndFixture.h"

namespace {

// The game's saves are written at the frame's end, off the main thread; a commit that credits the
// player is on disk before it goes out all the same: a second reader of the store file finds it
// in the very call that queued and sent it, before any frame has ended.
TEST_F(RunEndTest, ACommitIsOnDiskBeforeItIsSent) {
  const std::string id = networkManager->outbox().post(1234, 5);
  ASSERT_FALSE(id.empty());
  engine::Store onDisk(readWriter->store().path());
  EXPECT_NE(onDisk.getStringForKey("commit_outbox", "").find(id), std::string::npos);
}

}  // namespace
