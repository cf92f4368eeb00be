/*
 * Steers one run from the opening of the game view to its commit, turning events into calls on the
 * game, relive and result views. When the plane is destroyed the result is held in the outbox; a
 * relive offer or a video then decides what follows. A completed video puts the plane back in
 * flight, while a failed one leads to the result view and the release of the run. `resultOpened`
 * marks the run as closed, so late answers cannot open a second result or commit again.
 */
#include "app/mediator/GameMediator.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/core/RunClock.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/net/netRunStart.h"
#include "app/platform/DUadSdk.h"
#include "app/platform/GameAnalytics.h"
#include "app/views/AppView.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameReliverLayer.h"
#include "app/views/game/GameResultLayer.h"
#include "app/views/game/RunLogFiles.h"
#include "app/views/game/RunRecorder.h"
#include "engine/core/EventDispatcher.h"

namespace {
GameInfoModel& gameInfo() { return *appModel->getGameInfoModel(); }

// Fractions are cut, so 1.9 reads as 1, while "1" as text gives `otherwise`.
int integerField(const nlohmann::json& data, const char* key, int otherwise) {
  if (!data.is_object() || !data.contains(key) || !data[key].is_number()) return otherwise;
  return data[key].get<int>();
}

// Tells the live run's log what the run controller heard.
void note(runlog::EventKind kind, std::int64_t value = 0) {
  if (auto* recorder = RunRecorder::live()) recorder->event(kind, value);
}
}  // namespace

void GameMediator::onRegsiter() {
  // One id for the whole run: hold() and release() both use it, which ties the held result to the
  // final one.
  runCommitId = CommitOutbox::newId();
  openView("gameLayer", GameConfig::appViewItemProperty::kGameGround, [] { return GameLayer::create(); });
}

void GameMediator::onRemove() {
  removeAllControllViews();
  gameReliverLayer.reset();
}

std::shared_ptr<GameLayer> GameMediator::getGameLayer() const {
  // The cast is not checked at run time, so the name "gameLayer" must stand for a GameLayer and
  // nothing else. Callers test the result for null.
  return std::static_pointer_cast<GameLayer>(getControllView("gameLayer"));
}

std::shared_ptr<GameResultLayer> GameMediator::getGameResultLayer() const {
  return std::static_pointer_cast<GameResultLayer>(getControllView("gameResultLayer"));
}

std::vector<std::string> GameMediator::listEventNames() {
  return {AppEvent::NTF_SEND_MICROPHONE_VOLUNE,
          AppEvent::NTF_OPEN_GAME_RESULT,
          AppEvent::NTF_PROP_USE_SUCCUSS,
          AppEvent::NTF_GET_GAME_END_RESULT_SUCCESS,
          AppEvent::NTF_GAME_PROP_USE_END,
          AppEvent::NTF_OPEN_GAME_RELIVER_LAYER,
          AppEvent::VIEW_BUTTON_CLICK,
          AppEvent::NTF_WATCH_VIDEO_END,
          AppEvent::NTF_WATCH_INTERSTITIALAD,
          AppEvent::NTF_WATCH_INTERSTITLAL_VIDEO_END,
          AppEvent::NTF_VIDEO_NOT_LOAD,
          AppEvent::NTF_GAME_PLANE_DESTROYED,
          AppEvent::NTF_GAME_QUIT};
}

void GameMediator::handleEvent(engine::EventCustom& event) {
  const std::string& eventName = event.getEventName();
  const auto& data = event.getUserData();
  if (eventName == AppEvent::NTF_SEND_MICROPHONE_VOLUNE) {
    microphoneBoost();
  } else if (eventName == AppEvent::NTF_OPEN_GAME_RESULT) {
    openGameResult();
  } else if (eventName == AppEvent::NTF_PROP_USE_SUCCUSS) {
    useProp(data);
  } else if (eventName == AppEvent::NTF_GET_GAME_END_RESULT_SUCCESS) {
    if (auto result = getGameResultLayer()) result->addRankInfo();
    // The run is committed: "again" can fly on a ticket of its own.
    netRunStart::ensureTicket();
  } else if (eventName == AppEvent::NTF_GAME_PROP_USE_END) {
    if (auto layer = getGameLayer()) layer->hideFingerView();
  } else if (eventName == AppEvent::NTF_OPEN_GAME_RELIVER_LAYER) {
    offerRelive();
  } else if (eventName == AppEvent::VIEW_BUTTON_CLICK) {
    reliveClicked(data);
  } else if (eventName == AppEvent::NTF_WATCH_VIDEO_END) {
    videoEnded(data);
  } else if (eventName == AppEvent::NTF_WATCH_INTERSTITIALAD) {
    // The ad's end comes back as NTF_WATCH_INTERSTITLAL_VIDEO_END and its failure to load as
    // NTF_VIDEO_NOT_LOAD; both lead to endRun().
    if (!resultOpened) DUadSdk::doPlayInterstitialAd();
  } else if (eventName == AppEvent::NTF_WATCH_INTERSTITLAL_VIDEO_END) {
    endRun();
  } else if (eventName == AppEvent::NTF_VIDEO_NOT_LOAD) {
    closeGameReliverLayer();
    endRun();
  } else if (eventName == AppEvent::NTF_GAME_PLANE_DESTROYED) {
    keepRunResult();
  } else if (eventName == AppEvent::NTF_GAME_QUIT) {
    commitQuitRun();
  }
}

void GameMediator::microphoneBoost() {
  // Noted before the guard, so the log also holds the calls that bring no boost.
  note(runlog::EventKind::kMicrophone);
  const double now = RunClock::now();
  // Measured on the run's clock, so the same steps give the same decision when the run is flown
  // again. A call exactly kMicrophoneGuardSeconds after the last boost is still refused.
  if (now - lastSpeedTime <= kMicrophoneGuardSeconds) return;
  lastSpeedTime = now;
  if (auto layer = getGameLayer()) layer->speedup(speedContinueTime);
}

void GameMediator::useProp(const nlohmann::json& data) {
  auto layer = getGameLayer();
  if (!layer) return;
  using P = GameConfig::propType;
  // A missing or unreadable type becomes kPropUnKnown, which has no branch below.
  const int type = integerField(data, "propType", P::kPropUnKnown);
  if (type == P::kPropSpeedUp)
    layer->speedup(5);
  else if (type == P::kPropAdsorb)
    layer->beginAdsorbFunction();
  else if (type == P::kPropNoEnemy)
    layer->beginNoEnemyStatus();
}

void GameMediator::offerRelive() {
  note(runlog::EventKind::kReliveOffered, gameInfo().getCurrGameDeathCount());
  // Goes up with each offer and is taken back in reliveClicked(), so it follows the offers left
  // untaken. If the limit were 3, two untaken offers would make the third destruction start a
  // video straight away, with no offer shown, and the count would begin anew.
  gameInfo().addCurrVideoReliverCount();
  if (gameInfo().getCurrVideoReliverCount() >= kForcedVideoCount) {
    gameInfo().clearCurrVideoReliverCount();
    DUadSdk::doPlayDUadVideo();
    return;
  }
  openGameReliverLayer();
}

void GameMediator::reliveClicked(const nlohmann::json& data) {
  // VIEW_BUTTON_CLICK carries its sender and action in the data, so clicks from other views must
  // be filtered out here.
  if (!data.is_object() || data.value("className", "") != "GameReliverLayer" ||
      data.value("action", "") != "reliverClick")
    return;
  gameInfo().removeCurrVideoReliverCount();
  // The offer is taken: it must not lapse into an interstitial while the video plays.
  if (auto reliver = getGameReliverLayer()) reliver->stopCountdown();
  // Only starts the video. The plane returns, or the run ends, when the answer arrives as an
  // event.
  DUadSdk::doPlayDUadVideo();
}

void GameMediator::videoEnded(const nlohmann::json& data) {
  if (resultOpened) return;
  note(runlog::EventKind::kAdAnswer, integerField(data, "Complete", 0));
  // A missing or unreadable field reads as 0, so a doubtful answer ends the run and grants no
  // relive.
  if (integerField(data, "Complete", 0) != 1) {
    endRun();
    return;
  }
  // After a forced video no offer is open, and this call does nothing.
  closeGameReliverLayer();
  if (auto layer = getGameLayer()) layer->reliverFormGame();
}

void GameMediator::endRun() {
  // The dispatch comes back through handleEvent() to openGameResult(), which is where
  // `resultOpened` is set.
  if (!resultOpened) eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_GAME_RESULT);
}

void GameMediator::openGameResult() {
  // One result per run, whatever answers arrive.
  if (resultOpened) return;
  // Set before the steps below, so an event raised while they run cannot enter a second time.
  resultOpened = true;
  DUadSdk::doHideBannerAd();
  closeGameReliverLayer();
  openGameResultLayer();
  commitGameResult();
}

void GameMediator::openGameReliverLayer() {
  // Kept as a weak pointer: if the view has gone some other way, closeGameReliverLayer() finds it
  // expired and leaves the view list alone.
  gameReliverLayer = openView("gameReliverLayer", GameConfig::appViewItemProperty::kGameGround,
                              [] { return GameReliverLayer::create(); });
}

void GameMediator::closeGameReliverLayer() {
  if (gameReliverLayer.expired()) return;
  deleteDefineView("gameReliverLayer");
  gameReliverLayer.reset();
}

void GameMediator::openGameResultLayer() {
  openView("gameResultLayer", GameConfig::appViewItemProperty::kGameGround, [] {
    // The view gets whole points, 1234 for a score of 1234.9; the commit sends the uncut score.
    return GameResultLayer::create(static_cast<int>(gameInfo().getCurrGameScore()), gameInfo().getBestGameScore());
  });
}

void GameMediator::commitGameResult(bool runEnded) {
  const double score = gameInfo().getCurrGameScore();
  GameAnalytics::addProgressionEvent("complete", "game", static_cast<int>(score));
  // A run flown to its end carries its ticket and its input log, kept as the player's last (and
  // maybe best) run; one quit half-way goes without them and counts as unverified.
  CommitOutbox::RunProof proof;
  auto layer = getGameLayer();
  if (layer && runEnded) {
    // Must come before finish(), so that the log it returns includes the declined relive.
    layer->recorder().event(runlog::EventKind::kReliveDeclined, gameInfo().getCurrGameDeathCount());
    const runlog::RunLog log = layer->recorder().finish();
    const std::string bytes = runlog::encode(log);
    RunLogFiles::keep(bytes, log.result.score);
    // The same bytes are kept on disk and sent as proof, so the two cannot differ.
    proof = {layer->recorder().runId(), bytes};
  }
  networkManager->outbox().release(runCommitId, score, gameInfo().getCurrGameGetCoinNum(), proof);
}

// Runs at each destruction, before the relive is decided. After a relive, the next destruction
// holds the newer score and coins under the same id.
void GameMediator::keepRunResult() {
  if (resultOpened) return;
  networkManager->outbox().hold(runCommitId, gameInfo().getCurrGameScore(), gameInfo().getCurrGameGetCoinNum());
}

void GameMediator::commitQuitRun() {
  auto layer = getGameLayer();
  if (resultOpened || !layer) return;
  // Closes the run even if nothing is committed below, so a video answer that comes after quitting
  // cannot relive it or open a result.
  resultOpened = true;
  // Whatever was flown counts, as if the plane had been destroyed here.
  gameInfo().setCurrGameScore(layer->state().flyScore);
  // commitGameResult() reads score and coins from the model, so the live flight's values must be
  // copied there first.
  gameInfo().setCurrGameGetCoinNum(layer->state().starNum);
  // Skipped only when both are zero or less: a run with no distance but 5 stars is still
  // committed.
  if (layer->state().flyScore <= 0 && layer->state().starNum <= 0) return;
  commitGameResult(false);
}
