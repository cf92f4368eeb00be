#include "app/views/hall/UserInfoLayer.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/AppText.h"
#include "app/core/AppUtil.h"
#include "app/core/WindowUtil.h"
#include "app/model/AppModel.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/DimOverlay.h"
#include "engine/app/Director.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
std::string facePicture(int face) { return "Information/head_big/h" + std::to_string(face) + ".png"; }
}  // namespace

std::shared_ptr<UserInfoLayer> UserInfoLayer::create() {
  auto layer = std::make_shared<UserInfoLayer>();
  layer->build();
  return layer;
}

void UserInfoLayer::build() {
  currUserInfo = appModel->getUserInfoModel()->getUserInfo();
  currSelectHeadId = currUserInfo.faceId;
  const auto size = engine::Director::get()->getVisibleSize();
  setContentSize(size);
  addChild(createDimOverlay());

  auto background = engine::Sprite::create("Information/bg_imformation.png");
  background->setScale(windowUtil->getWindowScaleFit());
  background->setPosition(size.width / 2, size.height / 2);
  addChild(background);
  const auto panel = background->getContentSize();

  auto closeButton = AppUtil::getClickGrayButton("Common/btn_close.png");
  closeButton->setScale(0.9f);
  closeButton->setPosition(panel.width - 20, panel.height - 20);
  std::weak_ptr<Node> weakSelf = weak();
  closeButton->setCallback([weakSelf](engine::MenuItem&) {
    if (auto me = weakSelf.lock()) static_cast<UserInfoLayer&>(*me).close();
  });
  background->addChild(engine::Menu::create({closeButton}));

  addFaceRow(*background);
  addPreview(*background);
  addNamePlate(*background);
}

void UserInfoLayer::addFaceRow(engine::Node& background) {
  const auto panel = background.getContentSize();
  auto row = engine::Menu::create();
  std::weak_ptr<Node> weakSelf = weak();
  for (int face = 1; face <= kFaceCount; ++face) {
    auto button = AppUtil::getClickGrayButton(facePicture(face));
    button->setScale(0.5f);
    button->setPosition(panel.width / 2 + (face - (kFaceCount + 1) / 2.0f) * kFaceSpacing, panel.height * 0.42f);
    button->setCallback([weakSelf, face](engine::MenuItem&) {
      if (auto me = weakSelf.lock()) static_cast<UserInfoLayer&>(*me).chooseFace(face);
    });
    row->addItem(button);
  }
  background.addChild(row);
}

void UserInfoLayer::addPreview(engine::Node& background) {
  const auto panel = background.getContentSize();
  previewFrame_ = engine::Sprite::create("Information/frame_touxiang.png");
  previewFrame_->setScale(1.3f);
  previewFrame_->setPosition(panel.width / 2, panel.height * 0.7f);
  background.addChild(previewFrame_);
  chooseFace(currSelectHeadId);
}

void UserInfoLayer::chooseFace(int face) {
  if (previewFace_ && face == currSelectHeadId) return;
  currSelectHeadId = face;
  if (previewFace_) previewFace_->removeFromParent();
  previewFace_ = engine::Sprite::create(facePicture(face));
  previewFace_->setScale(19.0f / 26);
  const auto frame = previewFrame_->getContentSize();
  previewFace_->setPosition(frame.width / 2, frame.height / 2 + 2);
  previewFrame_->addChild(previewFace_);
}

void UserInfoLayer::addNamePlate(engine::Node& background) {
  const auto panel = background.getContentSize();
  auto plate = engine::Sprite::create("Information/bg_name.png");
  plate->setPosition(panel.width / 2, plate->getContentSize().height / 2 + 40);
  background.addChild(plate);
  const auto plateSize = plate->getContentSize();
  auto pencil = engine::Sprite::create("Information/icon_xiugai.png");
  pencil->setPosition(plateSize.width - pencil->getContentSize().width / 2 - 12, plateSize.height / 2);
  plate->addChild(pencil);

  editBox_ = engine::EditBox::create({260, 40}, "Common/bg_white.png");
  editBox_->setPosition(plateSize.width / 2, plateSize.height / 2);
  editBox_->setMaxLength(kNameLength);
  editBox_->setFontSize(26);
  editBox_->setFontColor({255, 255, 255});
  editBox_->setReturnType(engine::EditBox::ReturnType::Send);
  std::weak_ptr<Node> weakSelf = weak();
  editBox_->setHandler([weakSelf](engine::EditBox::Event e, engine::EditBox& box) {
    auto me = weakSelf.lock();
    if (!me) return;
    auto& layer = static_cast<UserInfoLayer&>(*me);
    if (e == engine::EditBox::Event::Began) layer.placeholder_->setVisible(false);
    // What is typed counts whether or not Return is pressed: closing sends it too.
    if (e == engine::EditBox::Event::Changed || e == engine::EditBox::Event::Return) layer.edittext = box.getText();
  });
  plate->addChild(editBox_);

  placeholder_ = engine::Label::createWithSystemFont(appText::playerName(currUserInfo.userName), "Microsoft YaHei", 30);
  placeholder_->setPosition(130, 20);
  editBox_->addChild(placeholder_);
}

void UserInfoLayer::close() {
  sendButtonClick(
      AppRes::BUTTON_CLOSE,
      {{"className", "UserInfoLayer"}, {"action", "close"}, {"faceId", currSelectHeadId}, {"nickName", edittext}});
}
