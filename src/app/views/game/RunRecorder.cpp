/*
 * Collects a run into one log while it is flown. Readings and events are stamped with the run
 * clock's current tick as they arrive, and the world step adds checkpoints of the state. The
 * constructor puts the recorder in a file-wide pointer, which finish or the destructor clears.
 * finish fills in the result on a copy, so the recorder's own log stays as it was.
 */
#include "app/views/game/RunRecorder.h"

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/RunClock.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/UserInfoModel.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/platform/TargetPlatform.h"

namespace {
RunRecorder* liveRecorder = nullptr;

// Taking the exact bits lets even the smallest drift in a float change the digest.
std::uint64_t bits(float v) { return runlog::bitCast<std::uint32_t>(v); }

// What a checkpoint sees: where the run is, where it points and what it has taken.
std::uint16_t checkpointOf(const GameLayer& layer) {
  runlog::StateDigest d;
  const RunState& s = layer.state();
  d.add(s.flyCount).add(s.moveX).add(static_cast<std::int64_t>(s.starNum));
  if (auto plane = s.plane.lock()) d.add(bits(plane->getRotation()));
  return d.checkpoint();
}
}  // namespace

RunRecorder::RunRecorder(GameLayer& layer, std::uint64_t seed, std::string runId)
    : layer_(layer), runId_(std::move(runId)) {
  log_.seed = seed;
  log_.platform = static_cast<std::uint8_t>(engine::getTargetPlatform());
  const auto frame = engine::Director::get()->getFrameSize();
  log_.frameWidth = frame.width;
  log_.frameHeight = frame.height;
  liveRecorder = this;
}

RunRecorder::~RunRecorder() {
  // A newer recorder may already have taken the pointer, and an older one must not clear it.
  if (liveRecorder == this) liveRecorder = nullptr;
}

RunRecorder* RunRecorder::live() { return liveRecorder; }

void RunRecorder::notePlane() {
  const auto& levels = layer_.state().multipliers;
  log_.plane.shopId = appModel->getUserInfoModel()->getCurrUserAirPlaneType();
  log_.plane.itemId = layer_.currAirplaneItemId();
  const ItemRow& item = extraConfig->ItemConfig().get(log_.plane.itemId);
  log_.plane.speed = item.speed;
  log_.plane.turn = item.turn;
  // levels[0] belongs to level 1, so speedUp[0] takes the multiplier of level 2.
  for (std::size_t i = 0; i < log_.plane.speedUp.size(); ++i) log_.plane.speedUp[i] = levels[i + 1];
}

void RunRecorder::reading(double tilt) { log_.readings.push_back({RunClock::ticks(), tilt}); }

void RunRecorder::event(runlog::EventKind kind, std::int64_t value) {
  log_.events.push_back({RunClock::ticks(), kind, value});
}

void RunRecorder::step() {
  const std::uint32_t tick = RunClock::ticks();
  if (tick == 0 || tick % runlog::kCheckpointTicks != 0) return;
  // The size test keeps a second step on the same tick from adding a checkpoint twice: at tick 2 *
  // kCheckpointTicks one is added only while fewer than two exist.
  if (log_.checkpoints.size() < tick / runlog::kCheckpointTicks) log_.checkpoints.push_back(checkpointOf(layer_));
}

runlog::RunLog RunRecorder::finish() {
  if (liveRecorder == this) liveRecorder = nullptr;
  runlog::RunLog log = log_;
  log.ticks = RunClock::ticks();
  // The count is made to fit the ticks flown: surplus checkpoints are dropped, absent ones become
  // 0.
  log.checkpoints.resize(log.ticks / runlog::kCheckpointTicks);
  const auto& info = *appModel->getGameInfoModel();
  log.result.score = info.getCurrGameScore();
  log.result.distance = info.getCurrGameFlyDistance();
  log.result.stars = info.getCurrGameGetCoinNum();
  log.result.deaths = info.getCurrGameDeathCount();
  log.result.digest = digestOf(layer_);
  return log;
}

// Takes in more of the state than a checkpoint does. Logs already written hold this value, so
// changing the fields here makes their replays differ.
std::uint64_t RunRecorder::digestOf(const GameLayer& layer) {
  const RunState& s = layer.state();
  runlog::StateDigest d;
  d.add(s.flyCount).add(s.flyScore).add(s.moveX);
  d.add(static_cast<std::int64_t>(s.starNum)).add(static_cast<std::int64_t>(s.checkLine));
  d.add(static_cast<std::int64_t>(s.trajectoryNum)).add(static_cast<std::int64_t>(s.speedLevel));
  d.add(s.moveSpeed).add(s.timeAboveLevelOne).add(static_cast<std::int64_t>(s.noEnemy));
  d.add(static_cast<std::int64_t>(layer.world().objects().size()));
  if (auto plane = s.plane.lock()) {
    d.add(bits(plane->getRotation())).add(bits(plane->getPositionX())).add(bits(plane->getPositionY()));
  }
  return d.value();
}
