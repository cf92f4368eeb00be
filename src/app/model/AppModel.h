/*
 * Gives the rest of the program one access point to the models. Each is held by a unique_ptr, and
 * the getters hand out plain pointers to it.
 */
#pragma once
#include <memory>

// Forward declarations suffice for the pointers, so including this header does not pull in the
// models; a caller includes the header of the model it uses.
class UserInfoModel;
class GameInfoModel;
class PreloadModel;
class GuideModel;
class ShopInfoModel;
class RankModel;
class TaskInfoModel;
class SignModel;
class PropModel;

// Owner of every model, created once at start-up, each model once, in the order of the fields.
class AppModel {
 public:
  AppModel();
  ~AppModel();
  // The getters lend the pointer: callers must not delete it, and it is valid only while this
  // AppModel lives.
  UserInfoModel* getUserInfoModel() const { return userInfoModel_.get(); }
  GameInfoModel* getGameInfoModel() const { return gameInfoModel_.get(); }
  PreloadModel* getPreloadModel() const { return preloadModel_.get(); }
  GuideModel* getGuideModel() const { return guideModel_.get(); }
  ShopInfoModel* getShopInfoModel() const { return shopInfoModel_.get(); }
  RankModel* getRankModel() const { return rankModel_.get(); }
  TaskInfoModel* getTaskInfoModel() const { return taskInfoModel_.get(); }
  SignModel* getSignModel() const { return signModel_.get(); }
  PropModel* getPropModel() const { return propModel_.get(); }

 private:
  // Destruction runs in reverse, from propModel_ back to this one.
  std::unique_ptr<UserInfoModel> userInfoModel_;
  std::unique_ptr<GameInfoModel> gameInfoModel_;
  std::unique_ptr<PreloadModel> preloadModel_;
  std::unique_ptr<GuideModel> guideModel_;
  std::unique_ptr<ShopInfoModel> shopInfoModel_;
  std::unique_ptr<RankModel> rankModel_;
  std::unique_ptr<TaskInfoModel> taskInfoModel_;
  std::unique_ptr<SignModel> signModel_;
  std::unique_ptr<PropModel> propModel_;
};
