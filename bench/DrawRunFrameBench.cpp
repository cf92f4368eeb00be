// The cost of drawing the run with SDL's software renderer into a hidden window (what headless
// screenshots use): whole frames, steered at random as in BM_RunTick, with the draw calls sent to
// SDL per frame as a counter; and the extra cost of a frame that is saved as a screenshot.
#include <chrono>
#include <random>

#include "HeadlessRun.h"
#include "engine/app/Director.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/render/Renderer.h"

namespace {

class SteeredRun {
 public:
  explicit SteeredRun(const std::string& name) : run_(name, true), layer_(run_.layer()) {}
  bool ok() const { return run_.drawn() && layer_; }
  HeadlessRun& run() { return run_; }
  // One frame, timed.
  double frame() {
    if (frames_++ % 30 == 0) tilt_ = anyTilt_(gen_);
    if (!layer_->isScheduled(GameLayer::scheduleMove)) layer_->reliverFormGame();
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt_, engine::getTargetPlatform()));
    const auto start = std::chrono::steady_clock::now();
    run_.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  HeadlessRun run_;
  std::shared_ptr<GameLayer> layer_;
  std::mt19937 gen_{42};
  std::uniform_real_distribution<double> anyTilt_{-1, 1};
  double tilt_ = 0;
  long long frames_ = 0;
};

void BM_DrawRunFrame(benchmark::State& state) {
  SteeredRun run("draw");
  if (!run.ok()) {
    state.SkipWithError("no hidden window or no run scene");
    return;
  }
  std::vector<double> frameSeconds;
  double drawCalls = 0, culled = 0;
  for (auto _ : state) {
    const double seconds = run.frame();
    state.SetIterationTime(seconds);
    frameSeconds.push_back(seconds);
    const auto counts = run.run().director().getRenderer().frameCounts();
    drawCalls += counts.drawCalls;
    culled += counts.culled;
  }
  const auto n = static_cast<double>(frameSeconds.size());
  reportFrameTimes(state, std::move(frameSeconds), 0);
  state.counters.erase("live_course_objects");
  state.counters["draw_calls"] = n ? drawCalls / n : 0;
  state.counters["culled"] = n ? culled / n : 0;
}
BENCHMARK(BM_DrawRunFrame)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each timed frame is saved; the frames in between are drawn but not timed.
void BM_ScreenshotFrame(benchmark::State& state) {
  SteeredRun run("shot");
  if (!run.ok()) {
    state.SkipWithError("no hidden window or no run scene");
    return;
  }
  const std::string file =
      (std::filesystem::temp_directory_path() / ("updraft-bench-shot-" + std::to_string(::getpid()) + ".png")).string();
  for (auto _ : state) {
    for (int i = 0; i < 9; ++i) run.frame();
    run.run().director().requestScreenshot(file);
    state.SetIterationTime(run.frame());
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_ScreenshotFrame)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
