/*
 * Flies a picked-up prop's icon to the prop bar and, on landing, shows the bar with that prop,
 * wobbles it and lets a finger nod beside it. addUserPropInfo() must come first, as it puts the
 * hidden bar and finger on the run's layer. After that a PropPicked event starts a flight and
 * PlaneDestroyed hides both again. The layer owns the nodes; this part keeps weak references and
 * does nothing for a node that has gone.
 */
#include "app/views/game/GamePropPickups.h"

#include "app/Globals.h"
#include "app/core/AppUtil.h"
#include "app/core/WindowUtil.h"
#include "app/views/game/GameRightPropBar.h"
#include "engine/core/Action.h"
#include "engine/ui/Sprite.h"

GamePropPickups::GamePropPickups(const RunContext& run) : run_(run) {
  run_.events.on<RunEvent::PropPicked>(
      [this](const RunEvent::PropPicked& e) { addPropToBarPosition(e.propType, e.at); });
  run_.events.on<RunEvent::PlaneDestroyed>([this](const RunEvent::PlaneDestroyed&) { hideFingerView(); });
}

void GamePropPickups::addUserPropInfo() {
  const float scale = windowUtil->getWindowScaleFit();
  auto bar = GameRightPropBar::create();
  bar->setScale(scale);
  // Leaves 30 between the bar's unscaled right edge and the screen's: on a screen 750 wide, a bar
  // 100 wide is centred at 670.
  const float barX = run_.state.screen.width - 30 - bar->getContentSize().width / 2;
  const float barY = 0.15f * run_.state.screen.height;
  bar->setPosition(barX, barY);
  bar->setVisible(false);
  run_.view.addChild(bar, 4);
  propUsePropBar = bar;

  auto finger = engine::Sprite::create(kFingerPicture);
  finger->setScale(scale);
  finger->setPosition(barX + finger->getContentSize().width / 2 + 10, barY - 10);
  finger->setVisible(false);
  run_.view.addChild(finger, 4);
  propFinger = finger;
}

void GamePropPickups::addPropToBarPosition(int propType, engine::Vec2 position) {
  auto bar = propUsePropBar.lock();
  if (!bar) return;
  auto icon = engine::Sprite::create(AppUtil::getPropResByType(propType));
  icon->setPosition(position);
  // One layer above the bar and finger, which are at 4, so the icon passes in front of them.
  run_.view.addChild(icon, 5);
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  // The target is the bar's position when the flight starts; moving the bar later does not
  // redirect the icon.
  icon->runAction(engine::Sequence::create({engine::MoveTo::create(kFlightSeconds, bar->getPosition()),
                                            engine::CallFunc::create([this, weak, propType] {
                                              // The callback runs after the flight and uses this
                                              // part, so it first makes sure that the run's layer
                                              // still exists.
                                              if (!weak.lock()) return;
                                              if (auto shown = propUsePropBar.lock()) {
                                                shown->setVisible(true);
                                                shown->setCurrBarPropType(propType);
                                              }
                                              PropContainerdoScaleAction();
                                              addFingerAction();
                                            }),
                                            engine::RemoveSelf::create()}));
}

void GamePropPickups::PropContainerdoScaleAction() {
  auto bar = propUsePropBar.lock();
  if (!bar) return;
  // A second prop may land during the first wobble; stopping it keeps two sets of turns from
  // working on the same bar.
  bar->stopAllActions();
  // The angles are absolute, so a bar stopped halfway through a turn still ends upright. One
  // wobble takes 0.8 seconds, the three together 2.4.
  auto wobble = engine::Sequence::create({engine::RotateTo::create(0.1f, 8), engine::RotateTo::create(0.2f, -15),
                                          engine::RotateTo::create(0.2f, 15), engine::RotateTo::create(0.2f, -8),
                                          engine::RotateTo::create(0.1f, 0)});
  bar->runAction(engine::Repeat::create(wobble, 3));
}

void GamePropPickups::addFingerAction() {
  auto finger = propFinger.lock();
  if (!finger) return;
  finger->stopAllActions();
  finger->setVisible(true);
  // The nod turns by relative angles, so it has to begin from 0. A finger stopped at -20 would
  // otherwise keep that tilt through each later nod.
  finger->setRotation(0);
  // Down and up take 0.8 seconds; after two nods, at 1.6 seconds, the finger hides itself.
  auto nod = engine::Sequence::create({engine::RotateBy::create(0.4f, -30), engine::RotateBy::create(0.4f, 30)});
  finger->runAction(engine::Sequence::create({engine::Repeat::create(nod, 2), engine::Hide::create()}));
}

void GamePropPickups::hideFingerView() {
  // Both are only made invisible, so the next prop can show them again.
  if (auto bar = propUsePropBar.lock()) bar->setVisible(false);
  if (auto finger = propFinger.lock()) finger->setVisible(false);
}
