/*
 * Lays out one achievement row at fixed left offsets on its frame, which gives the row its size;
 * the parts share the frame's middle line. create() sets taskId before build(), which looks up the
 * table row by it. The reached state is read once here, so a later change needs a new row.
 */
#include "app/views/task/TaskItem.h"

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/model/AppModel.h"
#include "app/model/TaskInfoModel.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/FitWidth.h"
#include "app/views/common/NumGroup.h"
#include "config/ConfigList.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr engine::Vec2 kAnchorLeftMiddle{0, 0.5f};
constexpr float kCountScale = 0.85f;
constexpr float kTextLeft = 17;
constexpr float kStarLeft = 411;
constexpr float kCountLeft = 472;
constexpr float kReachScale = 0.8f;
// The reward keeps clear of the row's right border.
constexpr float kBorderInset = 16;
}  // namespace

std::shared_ptr<TaskItem> TaskItem::create(int taskId) {
  auto item = std::make_shared<TaskItem>();
  item->taskId = taskId;
  item->build();
  return item;
}

void TaskItem::build() {
  const auto& row = extraConfig->AchievementConfig().get(taskId);
  auto frame = engine::Sprite::create("Achievement/frame_txt.png");
  const engine::Size size = frame->getContentSize();
  setContentSize(size);
  placeOnPanel(*this, frame, kAnchorCentre, {size.width / 2, size.height / 2});
  const float middle = size.height / 2;
  auto text = engine::Sprite::create("Achievement/txt/" + row.content + ".png");
  placeOnPanel(*this, text, kAnchorLeftMiddle, {kTextLeft, middle});
  placeOnPanel(*this, engine::Sprite::create("Shop/icon_star.png"), kAnchorLeftMiddle, {kStarLeft, middle});
  // The gift "1001_300" yields 300; the item id is not used here. A malformed gift throws
  // ConfigInvalid and the row is not built.
  auto count = NumGroup::create(parseConfigGift(row.gift).count, "Achievement/num1/");
  count->setScale(kCountScale);
  // On a frame 560 wide the count gets 560 - 16 - 472 = 72.
  fitWidth(*count, size.width - kBorderInset - kCountLeft);
  placeOnPanel(*this, count, kAnchorLeftMiddle, {kCountLeft, middle});
  if (appModel->getTaskInfoModel()->getCurrTaskInfoComplate(taskId) == 1) {
    // The stamp stands between the text and the reward, covering neither.
    reachMark_ = engine::Sprite::create("Achievement/bg_reach.png");
    reachMark_->setScale(kReachScale);
    // A text 300 wide ends at 317, which puts the stamp's centre at (317 + 411) / 2 = 364.
    const float textRight = kTextLeft + text->getContentSize().width;
    placeOnPanel(*this, reachMark_, kAnchorCentre, {(textRight + kStarLeft) / 2, middle});
  }
}
