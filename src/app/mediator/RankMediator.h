#pragma once
#include <memory>

#include "app/mediator/Mediator.h"

class RankLayer;

// The leaderboard: opens it on the first board answer, redraws it in place on later ones with
// the board kind last asked for, sends the tabs' requests and closes it. Registered for the
// whole game.
class RankMediator : public Mediator {
 public:
  RankMediator() : Mediator("RankMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRemove() override;

  void openRankLayer();
  void closeRankLayer();
  // The open leaderboard, or none.
  std::shared_ptr<RankLayer> getRankLayer() const { return rankLayer.lock(); }

 private:
  void switchBoard(const std::string& property);
  std::weak_ptr<RankLayer> rankLayer;
};
