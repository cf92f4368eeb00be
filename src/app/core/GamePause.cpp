/*
 * Merges two independent reasons to pause, the player's and the window's, into one held state. The
 * public methods set or clear a flag and call apply(), which does its work only when the merged
 * state changes: it pauses or resumes the director, notes the change in the live run's log and
 * then switches the sound.
 */
#include "app/core/GamePause.h"

#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/AppView.h"
#include "app/views/common/PauseLayer.h"
#include "app/views/game/RunRecorder.h"
#include "engine/app/Director.h"

GamePause::GamePause(std::function<void()> quit) : quit_(std::move(quit)) {}

GamePause::~GamePause() {
  if (auto overlay = overlay_.lock()) overlay->removeFromParent();
}

bool GamePause::pauseByPlayer() {
  // Already paused by the player: reports success without a second overlay.
  if (byPlayer_) return true;
  if (!appModel || appModel->getGameInfoModel()->getCurrSceneType() != GameConfig::sceneConfig::kSceneGame)
    return false;
  byPlayer_ = true;
  // The callbacks hold a bare `this`, so the overlay must not outlive this object; the destructor
  // removes one that is still there.
  auto overlay = PauseLayer::create([this] { resumeByPlayer(); }, [this] { quit_(); });
  appView->addTo(GameConfig::appViewItemProperty::kLockGround, overlay);
  overlay_ = overlay;
  apply();
  return true;
}

void GamePause::resumeByPlayer() {
  byPlayer_ = false;
  if (auto overlay = overlay_.lock()) overlay->removeFromParent();
  apply();
}

bool GamePause::overlayShown() const { return !overlay_.expired(); }

void GamePause::windowAway() {
  away_ = true;
  apply();
}

void GamePause::windowBack() {
  away_ = false;
  apply();
}

void GamePause::apply() {
  const bool hold = byPlayer_ || away_;
  // If the player pauses and the window then goes away and returns, `hold` stays true throughout:
  // nothing is paused or logged twice, and the game waits for resumeByPlayer().
  if (hold == held_) return;
  held_ = hold;
  if (auto* d = engine::Director::get()) d->setPaused(hold);
  if (auto* recorder = RunRecorder::live())
    recorder->event(hold ? runlog::EventKind::kPause : runlog::EventKind::kResume);
  if (!musicUtil) return;
  if (hold)
    musicUtil->pauseAll();
  else
    musicUtil->resumeAll();
}
