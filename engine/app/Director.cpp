#include "engine/app/Director.h"

#include <cstdio>

#include "engine/app/Scene.h"
#include "engine/core/Clock.h"
#include "engine/core/NodeServices.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Accelerometer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRaster.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
Director* current = nullptr;
}

Director::Director(std::unique_ptr<Renderer> renderer)
    : renderer_(std::move(renderer)),
      events_(std::make_unique<EventDispatcher>()),
      queue_(std::make_shared<MainThreadQueue>()) {
  // Made after the queue it finishes on, yet torn down after it: what the queue still holds goes first.
  textures_ = std::make_unique<TextureCache>(*renderer_, queue_);
  headless_ = !renderer_->hasWindow();
  current = this;
  NodeServices::current() = {&scheduler_, &actions_, nullptr};
  screen_.events = events_.get();
  screen_.renderer = renderer_.get();
  screen_.textures = textures_.get();
  ScreenServices::install(&screen_);
}

Director::~Director() {
  if (scene_) {
    auto s = std::move(scene_);
    NodeServices::current().bodies = nullptr;
    s->onExitTree();
  }
  if (current == this) current = nullptr;
  if (NodeServices::current().scheduler == &scheduler_) NodeServices::current() = {};
  if (ScreenServices::current() == &screen_) ScreenServices::install(nullptr);
  closeFonts();
}

Director* Director::get() { return current; }

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
  if (scene_) scene_->onExitTree();
  scene_ = scene;
  NodeServices::current().bodies = scene_.get();
  if (scene_) {
    scene_->setContentSize(screen_.visibleSize);
    scene_->onEnterTree();
  }
}

void Director::setFrameSize(int pw, int ph) { setFrame(Rect(0, 0, static_cast<float>(pw), static_cast<float>(ph))); }

void Director::setFrame(const Rect& pixels) {
  if (!(pixels.size.width > 0) || !(pixels.size.height > 0)) return;
  frame_ = pixels.size;
  screen_.visibleSize = {kDesignWidth, kDesignWidth * frame_.height / frame_.width};
  renderer_->setViewport(pixels);
  if (scene_) scene_->setContentSize(screen_.visibleSize);
}

void Director::mainLoop(float dt) {
  // The time since the last frame passed in the state that frame left, whatever input does now:
  // so the game's clock never steps back when a pause begins, nor jumps when it ends. After a
  // stall it moves by one ordinary frame.
  const bool pausedThrough = paused_;
  const float step = dt > kStallSeconds ? kOrdinaryFrame : dt;
  const float gameTime = pausedThrough ? 0 : step;
  if (Clock::isVirtual())
    Clock::advance(gameTime);
  else
    Clock::forget(dt - gameTime);
  screen_.totalTime += dt;
  ++frames_;
  if (inputHook_) inputHook_();
  if (paused_) {
    drawScene();
    return;
  }
  ++worldSteps_;
  Accelerometer::dispatchPending();
  scheduler_.update(step);
  actions_.update(step);
  if (scene_ && scene_->getPhysicsWorld()) scene_->getPhysicsWorld()->step();
  queue_->drain();
  drawScene();
}

void Director::drawScene() {
  ++fpsFrames_;
  if (screen_.totalTime - fpsWindowStart_ >= 0.5) {
    fps_ = static_cast<float>(fpsFrames_ / (screen_.totalTime - fpsWindowStart_));
    fpsWindowStart_ = screen_.totalTime;
    fpsFrames_ = 0;
  }
  // A headless run draws only the frames it saves.
  if (!renderer_->hasWindow() || (headless_ && screenshotPath_.empty())) return;
  renderer_->beginFrame({0, 0, 0, 255});
  if (scene_) scene_->visit(*renderer_, Affine{}, 1.0f);
  if (displayStats_ && scene_) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f fps", fps_);
    scene_->drawStats(*renderer_, buf);
  }
  if (!screenshotPath_.empty()) {
    std::string path = std::move(screenshotPath_);
    screenshotPath_.clear();
    bool ok = renderer_->saveScreenshot(path);
    if (screenshotObserver_) screenshotObserver_(path, ok);
  }
  renderer_->endFrame();
}

}  // namespace engine
