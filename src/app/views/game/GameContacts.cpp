/*
 * Turns physics overlaps into run events. A touching pair reaches onContactBegin, which settles
 * the magnet field first and hands whatever the plane touched to onPlaneTouch, where the node's
 * tag range decides the outcome. Results leave through the run's shared events, and checkLine is
 * the run state written here. Apart from contacts, destroyPlaneOutsideChannel compares the plane's
 * position with the walls and raises the same TrapTouched event that a trap does.
 */
#include "app/views/game/GameContacts.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameMoneyList.h"
#include "app/views/game/GameTags.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
using Prop = GameConfig::propType;
using namespace GameTags;

engine::Vec2 worldPosition(const engine::Node& node) {
  return node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
}
}  // namespace

bool GameContacts::heard(const engine::Node& a, const engine::Node& b) {
  const auto acts = [](const engine::Node& n) { return n.getTag() == kAirPlane || n.getTag() == kMagnetField; };
  return acts(a) || acts(b);
}

bool GameContacts::onContactBegin(engine::PhysicsContact& contact) {
  engine::Node* a = contact.nodeA();
  engine::Node* b = contact.nodeB();
  if (!a || !b) return false;
  const int tagA = a->getTag(), tagB = b->getTag();
  const int magnet = GameTags::kMagnetField;
  if (tagA == magnet || tagB == magnet) {
    engine::Node& other = tagA == magnet ? *b : *a;
    if (other.getTag() > kStarBase && other.getTag() < kStarBelow) {
      // The star's place is read before its column deletes it, since the conversion goes through
      // the star's parent.
      const engine::Vec2 at = run_.view.convertToNodeSpace(worldPosition(other));
      if (auto* column = dynamic_cast<GameMoneyList*>(other.getParent())) column->deleteDefineTagStar(other.getTag());
      run_.events.emit(RunEvent::StarCaught{true, at});
    }
    return false;
  }
  if (tagA == kAirPlane) return onPlaneTouch(*b);
  if (tagB == kAirPlane) return onPlaneTouch(*a);
  return true;
}

bool GameContacts::onPlaneTouch(engine::Node& other) {
  const int tag = other.getTag();
  // Walls and traps lie below kStarBase. Above it the tests run from the highest base down: a
  // check line's tag also exceeds the pickup bases, so testing those first would take it for a
  // pickup.
  if (tag < kStarBase) {
    if (tag < kSideWallBelow) {
      run_.events.emit(RunEvent::WallTouched{tag});
    } else if (!((run_.state.noEnemy || appModel->getGameInfoModel()->getIsLineReward()) && tag > kTrapAbove)) {
      // Connector walls always destroy, shield or not. Traps cannot destroy a plane that the
      // run steers itself in a gift dash: a missile across its path is one no player could dodge.
      run_.events.emit(RunEvent::TrapTouched{});
    }
    return true;
  }
  // A line tagged kCheckLineBase + 7 stands for segment 7: a checkLine of 5 becomes 7, while one
  // of 9 stays 9.
  if (tag > kCheckLineBase) {
    other.removeFromParent();
    // Each line names its own segment: one missed (crossed while destroyed, say) must not leave
    // every later segment counted one short.
    run_.state.checkLine = std::max(run_.state.checkLine, tag - kCheckLineBase);
    run_.events.emit(RunEvent::CheckLinePassed{run_.state.checkLine});
    return false;
  }
  if (tag > kShieldBase) return collectPickup(other, Prop::kPropNoEnemy), false;
  if (tag > kMagnetBase) return collectPickup(other, Prop::kPropAdsorb), false;
  if (tag > kSpeedUpBase) return collectPickup(other, Prop::kPropSpeedUp), false;
  collectStar(other);
  return true;
}

void GameContacts::destroyPlaneOutsideChannel() {
  auto plane = run_.state.plane.lock();
  // A wreck is skipped, so later ticks do not raise the event again for a plane already destroyed.
  if (!plane || run_.state.planeDestroyed) return;
  const engine::Vec2 at = plane->getPosition();
  const auto channel = GameCourse::channelAt(run_.world, run_.state, at.y);
  // No channel at this height means no verdict, and a plane exactly on a middle line counts as
  // inside.
  if (!channel || channel->holds(at.x)) return;
  engine::log::warn("run: the plane was found outside the channel of segment %d (%.0f, walls at %.0f and %.0f)",
                    channel->segment, at.x, channel->left, channel->right);
  run_.events.emit(RunEvent::TrapTouched{});
}

void GameContacts::collectStar(engine::Node& star) {
  if (auto* column = dynamic_cast<GameMoneyList*>(star.getParent())) column->deleteDefineTagStar(star.getTag());
  run_.events.emit(RunEvent::StarCaught{false, {}});
}

void GameContacts::collectPickup(engine::Node& icon, int propType) {
  appModel->getGameInfoModel()->addPropToCurrSaved(propType);
  // Read while the icon still has its parent, hence the removal at the end.
  const engine::Vec2 at = run_.view.convertToNodeSpace(worldPosition(icon));
  run_.events.emit(RunEvent::PropPicked{propType, at});
  icon.removeFromParent();
}
