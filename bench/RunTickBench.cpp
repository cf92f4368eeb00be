// The cost of one frame of a run: the movement tick, the other run timers, actions and the
// physics step, headless, with the player steering at random and relived after every crash.
#include <chrono>
#include <random>

#include "Allocations.h"
#include "HeadlessRun.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/platform/TargetPlatform.h"

namespace {

void BM_RunTick(benchmark::State& state) {
  HeadlessRun run("tick");
  auto layer = run.layer();
  if (!layer) {
    state.SkipWithError("the run scene did not come up");
    return;
  }
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> anyTilt(-1, 1);
  std::vector<double> frameSeconds;
  frameSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
  double tilt = 0, liveObjects = 0;
  long long frames = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    // A new hand position every half second, read 60 times a second as a phone would send it.
    if (frames % 30 == 0) tilt = anyTilt(gen);
    // A crash ends in a relive, as after a watched video, so the run keeps flying.
    if (!layer->isScheduled(GameLayer::scheduleMove)) layer->reliverFormGame();
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    const auto allocationsBefore = allocationsSoFar();
    auto start = std::chrono::steady_clock::now();
    run.frame();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += allocationsSoFar() - allocationsBefore;
    state.SetIterationTime(seconds);
    frameSeconds.push_back(seconds);
    liveObjects += static_cast<double>(layer->world().objects().size());
    ++frames;
  }
  reportFrameTimes(state, std::move(frameSeconds), liveObjects);
  state.counters["distance_m"] = layer->state().flyCount;
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_RunTick)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
