/*
 * Throws from a timer and from an event listener and checks that both errors are logged in order
 * while frames keep running.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Globals.h"
#include "engine/app/Director.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "support/GameHarness.h"

TEST(ErrorHandler, AnErrorEscapingACallbackIsLoggedAndTheGameGoesOn) {
  GameHarness h("errors");
  int later = 0;
  auto& s = engine::Director::get()->getScheduler();
  // The 1 limits the timer to a single firing: half a second has room for several at 0.1 s, yet
  // one timer error is expected.
  s.schedule([](float) { throw std::runtime_error("boom in a timer"); }, 0.1f, 1);
  s.schedule([&](float) { ++later; }, 0.0f);
  eventDispatcher->addCustomEventListener("BOOM",
                                          [](engine::EventCustom&) { throw std::runtime_error("boom in a listener"); });
  testing::internal::CaptureStderr();
  h.advance(0.5);
  eventDispatcher->dispatchCustomEvent("BOOM");
  std::string err = testing::internal::GetCapturedStderr();
  // Half a second is about 30 frames, so more than 20 calls shows that the throwing timer did not
  // stop the others.
  EXPECT_GT(later, 20) << "frames go on after the error";
  auto errors = h.traceOf("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]["message"], "boom in a timer");
  EXPECT_EQ(errors[1]["message"], "boom in a listener");
  const std::string dashes(40, '-');
  EXPECT_NE(err.find(dashes + "\n"), std::string::npos);
  EXPECT_NE(err.find("boom in a timer"), std::string::npos);
}
