/*
 * Lays the dim overlay first and the panel over it, so derived dialogs can attach their contents
 * to the panel and share its scale, which is 1 when there is no window helper.
 */
#include "app/views/common/ModalLayer.h"

#include "app/Globals.h"
#include "app/core/WindowUtil.h"
#include "app/views/common/DimOverlay.h"
#include "engine/ui/Sprite.h"

void ModalLayer::initModal(const std::string& panelPicture) {
  addChild(createDimOverlay());
  const engine::Size size = getContentSize();
  backGround = engine::Sprite::create(panelPicture);
  backGround->setPosition(size.width / 2, size.height / 2);
  backGround->setScale(windowUtil ? windowUtil->getWindowScaleFit() : 1.0f);
  addChild(backGround);
}
