#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine
class NumGroup;

// The player header of the main menu: face button, nickname and gold. While on the stage it
// follows the player record: each "user" answer refreshes it in place.
class NavigateInfo : public engine::Node {
 public:
  static std::shared_ptr<NavigateInfo> create();
  const char* className() const override { return "NavigateInfo"; }
  // Shows the face, nickname and gold of UserInfoModel's player record.
  void updateUserInfo();
  // Shows the offline mark while the server cannot be reached.
  void updateOfflineMark();
  const std::shared_ptr<engine::Sprite>& getOfflineMark() const { return offlineMark_; }

  void onEnter() override;
  void onExit() override;

  static constexpr float kWidth = 380;
  static constexpr float kHeight = 120;

 private:
  void build();
  std::shared_ptr<engine::Sprite> face_;
  std::shared_ptr<engine::Label> nickname_;
  std::shared_ptr<NumGroup> gold_;
  std::shared_ptr<engine::Sprite> offlineMark_;
  std::shared_ptr<engine::EventListenerCustom> listener_;
  std::shared_ptr<engine::EventListenerCustom> reachListener_;
  float goldRoom_ = 0;  // the capsule's width right of the star
};
