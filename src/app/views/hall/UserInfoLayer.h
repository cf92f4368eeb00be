#pragma once
#include <memory>
#include <string>

#include "app/model/UserInfoModel.h"
#include "engine/ui/Layer.h"

namespace engine {
class EditBox;
class Label;
class Sprite;
}  // namespace engine

// The player profile dialog: four faces to choose from, a preview, and a nickname box. Closing
// reports the chosen face and the confirmed nickname; the dialog itself changes nothing.
class UserInfoLayer : public engine::Layer {
 public:
  static std::shared_ptr<UserInfoLayer> create();
  const char* className() const override { return "UserInfoLayer"; }

  int getSelectHeadId() const { return currSelectHeadId; }
  const std::string& getEditText() const { return edittext; }
  const std::shared_ptr<engine::EditBox>& getEditBox() const { return editBox_; }

  static constexpr int kFaceCount = 4;
  static constexpr int kNameLength = 6;
  static constexpr float kFaceSpacing = 135;

 private:
  void build();
  void addFaceRow(engine::Node& background);
  void addPreview(engine::Node& background);
  void addNamePlate(engine::Node& background);
  void chooseFace(int face);
  void close();

  UserRecord currUserInfo;
  int currSelectHeadId = 1;
  std::string edittext;
  std::shared_ptr<engine::Sprite> previewFrame_;
  std::shared_ptr<engine::Sprite> previewFace_;
  std::shared_ptr<engine::EditBox> editBox_;
  std::shared_ptr<engine::Label> placeholder_;
};
