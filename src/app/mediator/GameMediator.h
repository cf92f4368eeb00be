#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/mediator/Mediator.h"

class GameLayer;
class GameReliverLayer;
class GameResultLayer;

// The mediator of the run scene: owns the run layer, turns prop uses and boosts into calls on
// it, and drives the end of a run (relive offer, advertisements, result screen, commit). A fresh
// one comes with every run.
class GameMediator : public Mediator {
 public:
  // Offers let pass before the relive video plays without asking.
  static constexpr int kForcedVideoCount = 3;
  static constexpr double kMicrophoneGuardSeconds = 1;

  GameMediator() : Mediator("GameMediator") {}
  void onRegsiter() override;
  void onRemove() override;
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;

  void openGameReliverLayer();
  void closeGameReliverLayer();
  void openGameResultLayer();
  // The run's result to the outbox; `runEnded` false for a run quit half-way.
  void commitGameResult(bool runEnded = true);

  std::shared_ptr<GameLayer> getGameLayer() const;
  std::shared_ptr<GameReliverLayer> getGameReliverLayer() const { return gameReliverLayer.lock(); }
  std::shared_ptr<GameResultLayer> getGameResultLayer() const;

 private:
  void microphoneBoost();
  void useProp(const nlohmann::json& data);
  void offerRelive();
  void reliveClicked(const nlohmann::json& data);
  void videoEnded(const nlohmann::json& data);
  void openGameResult();
  void endRun();
  // The run's result so far goes to the outbox: kept at a death, sent when the run is over.
  void keepRunResult();
  void commitQuitRun();

  double lastSpeedTime = 0;
  double speedContinueTime = 5;
  std::weak_ptr<GameReliverLayer> gameReliverLayer;
  // The run is over once its result screen opened: later ad answers change nothing.
  bool resultOpened = false;
  // The id the server knows this run's result by.
  std::string runCommitId;
};
