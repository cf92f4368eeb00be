#pragma once
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "support/GameHarness.h"

// The run draws its course from the game clock's whole second, and an end-to-end test's clock
// runs on with every frame it steps while it waits for answers in real time. Each test that flies
// moves the clock to a second of its own first, so its course never depends on how busy the
// machine was.
inline void flyFromCourseSeed(double second) {
  const double now = engine::Clock::now();
  ASSERT_LT(now, second) << "the course's second has passed already";
  engine::Clock::advance(second - now);
}

// Seconds of the courses the tests fly, well after what their set-up spends (two rivals fly half
// a day each). Many courses let an untouched plane climb for minutes; these end it soon.
inline constexpr double kCourseBase = GameHarness::kEpoch + 3 * 86400;
// The untouched plane of a new player crashes after 14 s, and after a relive 45 s later.
inline constexpr double kCrashTwiceCourse = kCourseBase + 100;
// The untouched plane of a new player crashes within 15 s.
inline constexpr double kQuickCrashCourse = kCourseBase + 2500;
inline constexpr double kOtherQuickCrashCourse = kCourseBase + 3100;
inline constexpr double kJourneyCourse = kCourseBase + 4700;
