/*
 * Builds a dialog where the player picks a face and types a name, and reports both when the close
 * button is tapped. build() copies the player's record first, because the preview and the name
 * plate read it, then hangs the face row, the preview and the plate on one scaled panel. Taps on
 * faces go through chooseFace(), which keeps currSelectHeadId and the preview in step, while the
 * edit box handler copies typed text into edittext. close() sends those two fields; it neither
 * stores them nor removes the layer.
 */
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
#include "app/views/common/Fonts.h"
#include "engine/app/Director.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
// The panel's layout, in the panel picture's units; heights as shares are of the panel's height.
constexpr engine::Vec2 kCloseInset{20, 20};  // from the top-right corner to the close button's centre
constexpr float kFaceButtonScale = 0.5f;
constexpr float kFaceRowHeight = 0.42f;
constexpr float kPreviewFrameScale = 1.3f;
constexpr float kPreviewHeight = 0.7f;
// The chosen face fills the preview frame's ring, whose opening is a little above its middle.
constexpr float kPreviewFaceScale = 19.0f / 26;
// Measured inside the frame, so the frame's own scale applies too: 2 * 1.3 = 2.6 panel units.
constexpr float kPreviewFaceRise = 2;
constexpr float kNamePlateBottom = 40;
constexpr float kPencilInset = 12;  // from the name plate's right end
constexpr engine::Size kNameBoxSize{260, 40};
constexpr float kNameFontSize = 26;
constexpr float kPlaceholderFontSize = 30;

std::string facePicture(int face) { return "Information/head_big/h" + std::to_string(face) + ".png"; }
}  // namespace

std::shared_ptr<UserInfoLayer> UserInfoLayer::create() {
  auto layer = std::make_shared<UserInfoLayer>();
  layer->build();
  return layer;
}

void UserInfoLayer::build() {
  currUserInfo = appModel->getUserInfoModel()->getUserInfo();
  // Starting from the recorded face means that closing without a tap on the row reports the face
  // the player already has.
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
  closeButton->setScale(kCloseButtonScale);
  closeButton->setPosition(panel.width - kCloseInset.x, panel.height - kCloseInset.y);
  // The button is a descendant of this layer, so a strong pointer in its callback would form a
  // cycle and keep the layer alive. With a weak one, a tap that arrives after the layer is gone
  // does nothing.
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
    button->setScale(kFaceButtonScale);
    // Spreads the row evenly about the panel's middle: with four faces, (face - 2.5) * 135 gives
    // -202.5, -67.5, 67.5 and 202.5.
    button->setPosition(panel.width / 2 + (face - (kFaceCount + 1) / 2.0f) * kFaceSpacing,
                        panel.height * kFaceRowHeight);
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
  previewFrame_->setScale(kPreviewFrameScale);
  previewFrame_->setPosition(panel.width / 2, panel.height * kPreviewHeight);
  background.addChild(previewFrame_);
  // Comes last because chooseFace() reads the frame's size and adds the face to it.
  chooseFace(currSelectHeadId);
}

void UserInfoLayer::chooseFace(int face) {
  // The first call comes from addPreview() with a face that already equals currSelectHeadId, so
  // the test for an existing preview is what lets the first picture be drawn. After that, a tap on
  // the face already shown changes nothing.
  if (previewFace_ && face == currSelectHeadId) return;
  currSelectHeadId = face;
  if (previewFace_) previewFace_->removeFromParent();
  previewFace_ = engine::Sprite::create(facePicture(face));
  // The frame's scale multiplies this one: 19/26 * 1.3 = 0.95 of the picture's size on the panel.
  previewFace_->setScale(kPreviewFaceScale);
  const auto frame = previewFrame_->getContentSize();
  previewFace_->setPosition(frame.width / 2, frame.height / 2 + kPreviewFaceRise);
  previewFrame_->addChild(previewFace_);
}

void UserInfoLayer::addNamePlate(engine::Node& background) {
  const auto panel = background.getContentSize();
  auto plate = engine::Sprite::create("Information/bg_name.png");
  plate->setPosition(panel.width / 2, plate->getContentSize().height / 2 + kNamePlateBottom);
  background.addChild(plate);
  const auto plateSize = plate->getContentSize();
  auto pencil = engine::Sprite::create("Information/icon_xiugai.png");
  // Leaves 12 units between the pencil's right edge and the plate's: on a plate 300 wide, a pencil
  // 40 wide is centred at 300 - 20 - 12 = 268.
  pencil->setPosition(plateSize.width - pencil->getContentSize().width / 2 - kPencilInset, plateSize.height / 2);
  plate->addChild(pencil);

  editBox_ = engine::EditBox::create(kNameBoxSize, "Common/bg_white.png");
  editBox_->setPosition(plateSize.width / 2, plateSize.height / 2);
  editBox_->setMaxLength(kNameLength);
  editBox_->setFontSize(kNameFontSize);
  editBox_->setFontColor({255, 255, 255});
  editBox_->setReturnType(engine::EditBox::ReturnType::Send);
  std::weak_ptr<Node> weakSelf = weak();
  // The handler uses placeholder_, which is created further down, so no edit event may arrive
  // before addNamePlate() has finished.
  editBox_->setHandler([weakSelf](engine::EditBox::Event e, engine::EditBox& box) {
    auto me = weakSelf.lock();
    if (!me) return;
    auto& layer = static_cast<UserInfoLayer&>(*me);
    if (e == engine::EditBox::Event::Began) layer.placeholder_->setVisible(false);
    // What is typed counts whether or not Return is pressed: closing sends it too.
    if (e == engine::EditBox::Event::Changed || e == engine::EditBox::Event::Return) layer.edittext = box.getText();
  });
  plate->addChild(editBox_);

  placeholder_ = engine::Label::createWithSystemFont(appText::playerName(currUserInfo.userName), kSystemFont,
                                                     kPlaceholderFontSize);
  placeholder_->setPosition(kNameBoxSize.width / 2, kNameBoxSize.height / 2);
  editBox_->addChild(placeholder_);
}

void UserInfoLayer::close() {
  // edittext starts empty and is filled by the edit box handler alone, so a name left unedited
  // goes out as an empty nickName, not as the name the placeholder shows.
  sendButtonClick(
      AppRes::BUTTON_CLOSE,
      {{"className", "UserInfoLayer"}, {"action", "close"}, {"faceId", currSelectHeadId}, {"nickName", edittext}});
}
