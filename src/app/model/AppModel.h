#pragma once
#include <memory>

class GameInfoModel;

// Owner of every model, created once at start-up.
class AppModel {
 public:
  AppModel();
  ~AppModel();
  GameInfoModel* getGameInfoModel() const { return gameInfoModel_.get(); }

 private:
  std::unique_ptr<GameInfoModel> gameInfoModel_;
};
