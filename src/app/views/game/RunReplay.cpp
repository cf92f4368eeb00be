/*
 * Feeds a recorded log back into the game and compares what comes out. begin checks the plane and
 * sets the platform, frame and seed; then beforeFrame queues the readings for the coming tick and
 * afterFrame tells the events that are due. Two indices move forward through the log's lists, so
 * these must be in tick order. The replayed run records itself again, and outcome holds that
 * recording against the log. fly runs the whole sequence; a caller driving the frames itself must
 * keep the same order.
 */
#include "app/views/game/RunReplay.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/core/RunClock.h"
#include "app/mediator/GameMediator.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/UserInfoModel.h"
#include "app/platform/NativeSide.h"
#include "app/views/AppView.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/RunRecorder.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/TargetPlatform.h"
#include "runlog/ShippedPlane.h"

namespace {

// A replay hears nothing from the native side: what it answered is in the log.
class SilentNativeSide : public NativeSide {
 public:
  void callStaticMethod(const std::string&, const std::string&, const std::string&, const std::vector<int>&) override {}
  void callObjectMethod(const std::string&, const std::string&) override {}
  void addProgressionEvent(const std::string&, const std::string&, std::optional<int>) override {}
  bool showsAds() const override { return true; }
};

// Frames a replay may take to bring the run scene up before it gives up.
constexpr int kFramesToStart = 600;

}  // namespace

std::optional<std::string> RunReplay::begin(engine::Director& stage, bool requestRunScene) {
  const auto shipped = runlog::shippedPlane(log_.plane.shopId);
  // An unknown shop id and a plane with changed figures are both refused, since either would fly
  // another course than the log.
  if (!shipped || !(*shipped == log_.plane)) return "the log's plane has other figures than this build's tables";
  // The range is checked before the number is cast to the enum below.
  if (log_.platform > static_cast<std::uint8_t>(engine::TargetPlatform::Web))
    return "the log names an unknown platform";
  engine::setTargetPlatform(static_cast<engine::TargetPlatform>(log_.platform));
  stage.setFrame({0, 0, log_.frameWidth, log_.frameHeight});
  setNativeSide(std::make_unique<SilentNativeSide>());
  appModel->getUserInfoModel()->setCurrUserAirPlaneInfo({{"now_plane", log_.plane.shopId}});
  // The seed goes in with an empty ticket, and before the scene is asked for, so that the new run
  // finds it.
  appModel->getGameInfoModel()->setRunTicket({"", log_.seed});
  if (requestRunScene) {
    appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneGame);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
  }
  started_ = false;
  nextReading_ = nextEvent_ = 0;
  return std::nullopt;
}

std::shared_ptr<GameLayer> RunReplay::layer() const {
  auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
  return mediator ? mediator->getGameLayer() : nullptr;
}

std::uint32_t RunReplay::tick() const { return started_ ? RunClock::ticks() : 0; }

void RunReplay::beforeFrame() {
  if (!started_) return;
  // The coming world step is the next tick: its readings wait in the channel for it.
  const std::uint32_t coming = RunClock::ticks() + 1;
  // With the clock at 41, the readings stamped 42 go in now, along with earlier ones not yet
  // handed over.
  for (; nextReading_ < log_.readings.size() && log_.readings[nextReading_].tick <= coming; ++nextReading_)
    engine::Accelerometer::push(1, 0, 0, log_.readings[nextReading_].tilt);
}

void RunReplay::afterFrame() {
  // The run has begun once its layer is up and recording; what was told before its first tick
  // is told now.
  if (!started_) {
    // Until both are there the frame tells nothing, and the events keep their place in the list.
    if (!RunRecorder::live() || !layer()) return;
    started_ = true;
  }
  const std::uint32_t now = RunClock::ticks();
  // An event stamped 42 is told after the frame that brought the clock to 42, so it first acts on
  // the step after that.
  for (; nextEvent_ < log_.events.size() && log_.events[nextEvent_].tick <= now; ++nextEvent_)
    tell(log_.events[nextEvent_]);
}

void RunReplay::tell(const runlog::Event& event) {
  auto run = layer();
  if (!run) return;
  using Kind = runlog::EventKind;
  using Prop = GameConfig::propType;
  switch (event.kind) {
    // The event's integer carries the bits of a double, so the value comes back without rounding.
    case Kind::kSpeedup: run->speedup(runlog::bitCast<double>(event.value)); break;
    case Kind::kReliveTaken: run->reliverFormGame(); break;
    case Kind::kPropUse:
      if (event.value == Prop::kPropAdsorb)
        run->beginAdsorbFunction();
      else if (event.value == Prop::kPropNoEnemy)
        run->beginNoEnemyStatus();
      break;
    // The rest say what the run heard around it (offers, answers, pauses): the events above
    // are what they made of it.
    default: break;
  }
}

RunReplay::Outcome RunReplay::outcome() {
  Outcome out;
  auto run = layer();
  if (!run) {
    out.summary = "the run never began";
    out.firstDifferentTick = 0;
    return out;
  }
  // This ends the replayed run's recording, so ask for the outcome only when the flight is over.
  out.replayed = run->recorder().finish();
  const auto& got = out.replayed.checkpoints;
  const auto& want = log_.checkpoints;
  // Only checkpoints present in both logs are compared. If the third is the first to differ, the
  // tick is 3 * kCheckpointTicks; the runs parted somewhere after the second.
  for (std::size_t i = 0; i < std::min(got.size(), want.size()) && !out.firstDifferentTick; ++i)
    if (got[i] != want[i]) out.firstDifferentTick = static_cast<std::uint32_t>((i + 1) * runlog::kCheckpointTicks);
  // Equal checkpoints do not settle it: a difference after the last one shows only in the result
  // or the tick count, and is put at the last replayed tick.
  if (!out.firstDifferentTick && !(out.replayed.result == log_.result && out.replayed.ticks == log_.ticks))
    out.firstDifferentTick = out.replayed.ticks;
  out.matches = !out.firstDifferentTick;
  char line[256];
  const auto& r = out.replayed.result;
  if (out.matches) {
    // Seventeen significant digits are enough to tell any two doubles apart.
    std::snprintf(line, sizeof line, "replay matches: %u ticks, score %.17g, stars %d, digest %016llx",
                  out.replayed.ticks, r.score, r.stars, static_cast<unsigned long long>(r.digest));
  } else {
    std::snprintf(line, sizeof line,
                  "replay differs from tick %u on (of %u): score %.17g, stars %d, digest %016llx; the log says %.17g, "
                  "%d, %016llx",
                  *out.firstDifferentTick, log_.ticks, r.score, r.stars, static_cast<unsigned long long>(r.digest),
                  log_.result.score, log_.result.stars, static_cast<unsigned long long>(log_.result.digest));
  }
  out.summary = line;
  return out;
}

RunReplay::Outcome RunReplay::fly(engine::Director& stage, const runlog::RunLog& log, std::string* error) {
  RunReplay replay(log);
  if (auto problem = replay.begin(stage)) {
    if (error) *error = *problem;
    return {};
  }
  // If the run has not begun after kFramesToStart frames, the flying loop below is skipped and the
  // outcome is taken at once.
  for (int i = 0; i < kFramesToStart && !replay.started_; ++i) {
    stage.mainLoop(static_cast<float>(RunState::updateSpeed));
    replay.afterFrame();
  }
  while (replay.started_ && !replay.finished()) {
    replay.beforeFrame();
    // Every frame is given exactly one movement tick of time, however long it really takes.
    stage.mainLoop(static_cast<float>(RunState::updateSpeed));
    replay.afterFrame();
  }
  return replay.outcome();
}
