#include "app/views/game/GameAfterimage.h"

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameFlame.h"
#include "app/views/game/RunContext.h"
#include "engine/core/Action.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kPlaneAnchorY = 0.833f;
constexpr float kCentreShare = 0.333f;
constexpr int kCopies = 3;
}  // namespace

// Copies count from 1; any number other than 1 or 2 gets the third tint, and getShaderScaleValue
// falls back in the same way.
void GameAfterimage::getShaderRGBValue(int i, unsigned char& r, unsigned char& g, unsigned char& b) {
  switch (i) {
    case 1: r = 34, g = 244, b = 238; return;
    case 2: r = 251, g = 254, b = 254; return;
    default: r = 252, g = 45, b = 83; return;
  }
}

float GameAfterimage::getShaderScaleValue(int i) {
  if (i == 1) return 1.3f;
  if (i == 2) return 1.4f;
  return 1.5f;
}

std::shared_ptr<GameAirPlane> GameAfterimage::addSpeedUpShaderIcon(const RunContext& run, int flameLevel) {
  auto plane = run.state.plane.lock();
  if (!plane) return nullptr;
  // The source only lives for the snapshot: it never joins the layer, so its body meets nothing.
  auto source = GameAirPlane::create(plane->getAirPlaneType());
  source->setAnchorPoint({0.5f, kPlaneAnchorY});
  source->setPosition(run.state.screen.width / 2, plane->getPositionY());
  source->setRotation(plane->getRotation());
  GameFlame::attachTo(*source, plane->getAirPlaneType(), flameLevel);
  return source;
}

void GameAfterimage::addSpeedUpShader(const RunContext& run, GameAirPlane& source) {
  const float W = run.state.screen.width, H = run.state.screen.height;
  auto snapshot = engine::RenderTexture::create(static_cast<int>(W), static_cast<int>(H));
  snapshot->render(source);
  // The anchor is at 0.833 of the height, so going down 0.333 reaches the middle at 0.5. An
  // upright plane 120 high at y 300 has its centre at about 260.
  const float centreY = source.getPositionY() - kCentreShare * source.getContentSize().height;
  for (int i = 1; i <= kCopies; ++i) {
    auto copy = engine::Sprite::create();
    copy->setTexture(snapshot->getTexture());
    copy->setFlippedY(true);
    // The copy is as large as the screen, so its anchor is put on the plane's centre: with H 1280
    // and centreY 320 it is 0.25. Placed at that same point, the copy covers the plane exactly and
    // grows around it, not around the middle of the screen.
    copy->setAnchorPoint({0.5f, centreY / H});
    copy->setPosition(W / 2, centreY);
    engine::Color3B tint;
    getShaderRGBValue(i, tint.r, tint.g, tint.b);
    copy->setColor(tint);
    copy->setOpacity(120);
    run.view.addChild(copy, -3);
    copy->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, getShaderScaleValue(i)),
                                              engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
  }
}
