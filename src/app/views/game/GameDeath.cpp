/*
 * Carries the plane from a fatal touch to the offer that follows, and back. A TrapTouched event
 * runs destroy, which records the results, disables the plane's body and starts a timer; when it
 * fires, popGameResult announces the next step. A relive or a halted run cancels that timer. The
 * planeDestroyed flag, shared through the run's state, tells the other parts whether a wreck is on
 * screen.
 */
#include "app/views/game/GameDeath.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/MusicUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameExplosion.h"
#include "engine/core/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
GameInfoModel& gameInfo() { return *appModel->getGameInfoModel(); }
}  // namespace

GameDeath::GameDeath(const RunContext& run) : run_(run) {
  GameExplosion::prepare();
  run_.events.on<RunEvent::TrapTouched>([this](const RunEvent::TrapTouched&) { destroy(); });
  run_.events.on<RunEvent::RunHalted>(
      [this](const RunEvent::RunHalted&) { run_.view.unschedule(schedulePopGameResult); });
}

void GameDeath::destroy() {
  run_.state.planeDestroyed = true;
  musicUtil->playEffectMusic("Music/dead_bombom.mp3");
  gameInfo().setCurrGameFlyDistance(run_.state.flyCount);
  gameInfo().setCurrGameScore(run_.state.flyScore);
  gameInfo().addTotalGameScore(run_.state.flyScore);
  gameInfo().addTotalGameDeath(1);
  GameExplosion::createBombAnimation(run_);
  setPlaneBodyEnabled(false);
  // Comes before the result timer is scheduled below, which has to survive this clearing.
  run_.view.stopAllActions();
  run_.events.emit(RunEvent::PlaneDestroyed{});
  // Read after PlaneDestroyed has been emitted, so changes its listeners make to these two values
  // are included.
  gameInfo().setCurrSpeedUpTime(run_.state.timeAboveLevelOne);
  gameInfo().setCurrGameGetCoinNum(run_.state.starNum);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_GAME_PLANE_DESTROYED);
  musicUtil->enableDeviceVibrate(kVibrateMilliseconds);
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  run_.view.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) popGameResult();
      },
      schedulePopGameResult, kPauseSeconds);
}

// A wreck touches nothing. Its body comes back with the relive as new, so that whatever the
// relived plane overlaps then begins to touch it, as it would if it had flown in.
void GameDeath::setPlaneBodyEnabled(bool enabled) {
  auto plane = run_.state.plane.lock();
  if (!plane || !plane->getAirPlaneSprite()) return;
  if (auto body = plane->getAirPlaneSprite()->getPhysicsBody()) body->setEnabled(enabled);
}

void GameDeath::popGameResult() {
  run_.view.unschedule(schedulePopGameResult);
  // Counted before the test, so the first death offers a relive and the second already takes the
  // other event.
  gameInfo().addCurrGameDeathCount();
  const char* event = gameInfo().getCurrGameDeathCount() <= 1 ? AppEvent::NTF_OPEN_GAME_RELIVER_LAYER
                                                              : AppEvent::NTF_WATCH_INTERSTITIALAD;
  eventDispatcher->dispatchCustomEvent(event);
}

bool GameDeath::relive() {
  if (!run_.state.planeDestroyed) return false;
  // With the flag cleared, destroyPlaneOutsideChannel judges the plane again, so it must be back
  // between the walls by the next check.
  run_.state.planeDestroyed = false;
  run_.view.unschedule(schedulePopGameResult);
  setPlaneBodyEnabled(true);
  return true;
}
