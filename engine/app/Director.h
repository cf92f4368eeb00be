#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/render/ScreenServices.h"

namespace engine {

class Renderer;
class TextureCache;
class Scene;

// One running scene, one frame loop. Each frame, in order: input, timers then actions, the
// physics step, the main-thread queue, then drawing.
class Director {
 public:
  static constexpr float kDesignWidth = ScreenServices::kDesignWidth;
  static constexpr float kDesignHeight = ScreenServices::kDesignHeight;

  // Becomes the current director; there is one at a time.
  explicit Director(std::unique_ptr<Renderer> renderer);
  ~Director();
  static Director* get();

  Scheduler& getScheduler() { return scheduler_; }
  ActionManager& getActionManager() { return actions_; }
  EventDispatcher& getEventDispatcher() { return *events_; }
  Renderer& getRenderer() { return *renderer_; }
  TextureCache& getTextureCache() { return *textures_; }
  const std::shared_ptr<MainThreadQueue>& getMainQueue() { return queue_; }
  void performInMainThread(std::function<void()> fn) { queue_->post(std::move(fn)); }

  void runWithScene(const std::shared_ptr<Scene>& scene);
  const std::shared_ptr<Scene>& getRunningScene() const { return scene_; }

  // Fixed-width policy: 750 units across the frame, the visible height follows its aspect.
  void setFrameSize(int pixelsWide, int pixelsHigh);
  // The same for a frame that fills only part of the output (a letterboxed window); pixels
  // from the output's top-left corner.
  void setFrame(const Rect& pixels);
  Size getVisibleSize() const { return screen_.visibleSize; }
  Size getFrameSize() const { return frame_; }

  void setInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }

  // A frame longer than this is a stall (a dragged window, a debugger): the game goes on by one
  // ordinary frame instead of catching up.
  static constexpr float kStallSeconds = 0.25f;
  static constexpr float kOrdinaryFrame = 1.0f / 60;

  // One frame of dt seconds. On a virtual clock the clock advances by dt first.
  void mainLoop(float dt);
  // A paused director still takes input and draws, but its world stands still: no timers,
  // actions, physics, tilt or main-thread work, and the game's clock does not move.
  void setPaused(bool paused) { paused_ = paused; }
  bool isPaused() const { return paused_; }
  // The next drawn frame is saved as a PNG (needs a window renderer).
  void requestScreenshot(const std::string& path) { screenshotPath_ = path; }
  // Called with the outcome of each screenshot.
  void setScreenshotObserver(std::function<void(const std::string&, bool)> o) { screenshotObserver_ = std::move(o); }
  unsigned long long getFrameCount() const { return frames_; }
  // Frames in which the world moved (not paused): the fixed steps a recorded run counts.
  unsigned long long getWorldSteps() const { return worldSteps_; }
  double getTotalTime() const { return screen_.totalTime; }

  // A headless run draws (at most) for screenshots and never opens a sound device.
  void setHeadless(bool h) { headless_ = h; }
  bool isHeadless() const { return headless_; }

  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }

 private:
  void drawScene();
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<EventDispatcher> events_;
  Scheduler scheduler_;
  ActionManager actions_;
  std::shared_ptr<MainThreadQueue> queue_;
  std::shared_ptr<Scene> scene_;
  // The visible size and the frame time live here, where widgets read them.
  ScreenServices screen_;
  Size frame_{kDesignWidth, kDesignHeight};
  std::function<void()> inputHook_;
  std::function<void(const std::string&, bool)> screenshotObserver_;
  std::string screenshotPath_;
  bool displayStats_ = false;
  unsigned long long frames_ = 0;
  unsigned long long worldSteps_ = 0;
  double fpsWindowStart_ = 0;
  int fpsFrames_ = 0;
  float fps_ = 0;
  bool ended_ = false;
  bool headless_ = false;
  bool paused_ = false;
};

}  // namespace engine
