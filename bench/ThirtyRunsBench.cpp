// The memory of a windowed game over 30 runs: drawn by SDL's software renderer into a hidden window
// (its textures live in the process), each run flown 5 s at random with relives, then ended by
// "again". Reports the resident size after the first run, the fifth and the last, the growth in
// per cent from the first and from the fifth (later runs reach pictures the first did not), and
// the pictures the cache holds at the end; and how long the frames of each "again"
// take, from the press to the new run drawn (the longest of each change: median and worst).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

#include "HeadlessRun.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/render/TextureCache.h"

namespace {

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ThirtyRunsMemory(benchmark::State& state) {
  constexpr int kRuns = 30, kFramesPerRun = 300, kSceneChangeFrames = 12;
  for (auto _ : state) {
    HeadlessRun run("memory", true);
    if (!run.drawn() || !run.layer()) {
      state.SkipWithError("no hidden window or no run scene");
      return;
    }
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> anyTilt(-1, 1);
    double tilt = 0, afterFirst = 0, afterFifth = 0;
    std::vector<double> longestChangeFrames;
    for (int r = 0; r < kRuns; ++r) {
      auto layer = run.layer();
      for (int f = 0; layer && f < kFramesPerRun; ++f) {
        if (f % 30 == 0) tilt = anyTilt(gen);
        if (!layer->isScheduled(GameLayer::scheduleMove)) layer->reliverFormGame();
        engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
        run.frame();
      }
      if (r == 0) afterFirst = residentMegabytes();
      if (r == 4) afterFifth = residentMegabytes();
      // "Again": the result screen's button asks for the run scene anew.
      appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneGame);
      eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
      double longest = 0;
      for (int f = 0; f < kSceneChangeFrames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        run.frame();
        longest = std::max(longest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      longestChangeFrames.push_back(longest);
    }
    const double last = residentMegabytes();
    state.counters["rss_after_first_mb"] = afterFirst;
    state.counters["rss_after_last_mb"] = last;
    state.counters["rss_after_fifth_mb"] = afterFifth;
    state.counters["growth_pct"] = afterFirst > 0 ? (last - afterFirst) / afterFirst * 100 : 0;
    state.counters["growth_after_fifth_pct"] = afterFifth > 0 ? (last - afterFifth) / afterFifth * 100 : 0;
    std::sort(longestChangeFrames.begin(), longestChangeFrames.end());
    state.counters["again_longest_frame_median_ms"] = longestChangeFrames[longestChangeFrames.size() / 2];
    state.counters["again_longest_frame_worst_ms"] = longestChangeFrames.back();
    state.counters["cached_pictures"] = static_cast<double>(run.director().getTextureCache().size());
  }
}
BENCHMARK(BM_ThirtyRunsMemory)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace
