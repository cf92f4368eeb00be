/*
 * Shows the leaderboard and sends requests for its tabs. A tab click sends a request and draws
 * nothing itself; the open event then either creates the layer or redraws the live one from the
 * rank model.
 */
#include "app/mediator/RankMediator.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/RankModel.h"
#include "app/net/netRankUserInfo.h"
#include "app/views/AppView.h"
#include "app/views/rank/RankLayer.h"
#include "engine/core/EventDispatcher.h"

using Board = GameConfig::rankTag;

std::vector<std::string> RankMediator::listEventNames() {
  return {AppEvent::NTF_OPEN_RANK_LAYER, AppEvent::NTF_SWITCH_RANK_BTN, AppEvent::VIEW_BUTTON_CLICK};
}

void RankMediator::handleEvent(engine::EventCustom& event) {
  const std::string& eventName = event.getEventName();
  if (eventName == AppEvent::NTF_OPEN_RANK_LAYER) {
    // Handled before the payload check, because opening needs no data.
    openRankLayer();
    return;
  }
  const nlohmann::json& data = event.getUserData();
  if (!data.is_object() || data.value("className", "") != "RankLayer") return;
  if (eventName == AppEvent::NTF_SWITCH_RANK_BTN) switchBoard(data.value("property", ""));
  if (eventName == AppEvent::VIEW_BUTTON_CLICK && data.value("action", "") == "close") closeRankLayer();
}

void RankMediator::switchBoard(const std::string& property) {
  // A tab event that arrives after the leaderboard has closed sends no request, and neither does
  // an unknown property.
  if (rankLayer.expired()) return;
  if (property == "gold") netRankUserInfo::rankUserInfoRequest(Board::kRankGold);
  if (property == "score") netRankUserInfo::rankUserInfoRequest(Board::kRankScore);
}

void RankMediator::openRankLayer() {
  if (auto layer = rankLayer.lock()) {
    // The live layer is redrawn in place with the board kind held by the model.
    if (appModel->getRankModel()->getCurrRankType() == Board::kRankGold)
      layer->addGoldRankLayer();
    else
      layer->addScoreRankLayer();
    return;
  }
  auto layer =
      openView("rankLayer", GameConfig::appViewItemProperty::kDialogGround, [] { return RankLayer::create(); });
  rankLayer = layer;
  // A newly created layer starts on the score board.
  layer->addScoreRankLayer();
}

void RankMediator::closeRankLayer() {
  // Takes the layer down through the typed pointer, then deleteDefineView drops the entry under
  // its key. With nothing open, both steps do nothing.
  if (auto layer = rankLayer.lock()) layer->removeFromParent();
  rankLayer.reset();
  deleteDefineView("rankLayer");
}

void RankMediator::onRemove() {
  rankLayer.reset();
  removeAllControllViews();
}
