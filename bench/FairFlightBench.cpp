// The fairness figures: a careful pilot that sees only the screen and one screen above it flies
// twenty seeded courses (one clock epoch each) for up to 900 s. Reported: how many flights ended
// inside a gift dash and how many within half a second of a bounce handing the controls back
// (both must be 0: no player could have dodged those), how many survived, and the median
// survival. A figure, not a speed: one iteration. Run it with
//   build/bin/updraft_bench --benchmark_filter=FairFlight
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "boot/GameBoot.h"
#include "support/CarefulPilot.h"

namespace {

constexpr int kCourses = 20;
constexpr double kSeconds = 900;
constexpr double kReactSeconds = 0.5;

CarefulFlight flyCourse(int course) {
  const auto dir = std::filesystem::temp_directory_path() / ("updraft-fair-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  gameSettings().server = "none";
  GameBoot::Options options;
  options.dataDir = dir.string();
  options.resDir = UPDRAFT_DEFAULT_RES_DIR;
  options.traceEvents = false;
  options.epoch = GameBoot::kEpoch + course * 1000.0;
  CarefulFlight flight;
  {
    GameBoot boot(std::move(options));
    boot.start({"kSceneGame"});
    flight = CarefulFlight::fly([&] { boot.step(); },
                                [] {
                                  auto m =
                                      std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
                                  return m ? m->getGameLayer() : nullptr;
                                },
                                kSeconds);
  }
  engine::Accelerometer::reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return flight;
}

void BM_FairFlight(benchmark::State& state) {
  int inDash = 0, afterBounce = 0, survived = 0;
  std::vector<double> survival;
  for (auto _ : state) {
    for (int course = 0; course < kCourses; ++course) {
      const CarefulFlight f = flyCourse(course);
      survival.push_back(f.seconds);
      if (!f.destroyed) ++survived;
      if (f.inDash) ++inDash;
      if (f.destroyed && f.sinceBounce >= 0 && f.sinceBounce < kReactSeconds) ++afterBounce;
      std::fprintf(stderr, "course %2d: %s at %6.1f s%s, %d bounces, last bounce ended %.2f s before\n", course,
                   f.destroyed ? "destroyed" : "flying   ", f.seconds, f.inDash ? " inside a dash" : "", f.bounces,
                   f.sinceBounce);
    }
  }
  std::sort(survival.begin(), survival.end());
  state.counters["courses"] = kCourses;
  state.counters["died_in_dash"] = inDash;
  state.counters["died_within_0.5s_of_bounce"] = afterBounce;
  state.counters["survived_900s"] = survived;
  state.counters["median_survival_s"] = survival.empty() ? 0 : survival[survival.size() / 2];
}
BENCHMARK(BM_FairFlight)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
