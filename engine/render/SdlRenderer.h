#pragma once
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

// Draws with SDL2's renderer: textured triangles for rotated, scaled, tinted, faded sprites.
class SdlRenderer : public Renderer {
 public:
  // Takes a window created by the platform layer (it stays the owner of the window).
  SdlRenderer(SDL_Window* window, bool software);
  ~SdlRenderer() override;
  bool ok() const { return renderer_ != nullptr; }

  bool hasWindow() const override { return true; }
  std::shared_ptr<Texture> loadTexture(const std::string& fullPath) override;
  std::shared_ptr<Texture> textureFromPixels(const std::string& path, int w, int h, const unsigned char* rgba) override;
  std::shared_ptr<Texture> placeholderTexture() override;
  std::shared_ptr<Texture> renderText(const std::string& utf8, const TextStyle& style, int wrapWidth) override;
  std::shared_ptr<Texture> createTarget(int w, int h) override;
  void beginTarget(const std::shared_ptr<Texture>& target, Color4B clear) override;
  void endTarget() override;
  void setViewport(const Rect& pixels) override;
  void beginFrame(Color4B clear) override;
  void drawTexture(const Texture& tex, const TexRect& src, const Quad& quad, Color4B tint) override;
  void drawSolid(const Quad& quad, Color4B color) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;
  void endFrame() override;
  bool saveScreenshot(const std::string& path) override;
  DrawCounts frameCounts() const override { return counts_; }

 private:
  struct View {
    float scale;            // pixels per design unit
    float height;           // visible height in design units
    bool bottomUp = false;  // render targets keep their bottom row first
    Vec2 origin{};          // pixel of the view's top-left corner
  };
  // A picture still being decoded becomes a texture now; false when it has none to draw.
  bool finishDecoding(Texture& texture);
  Vec2 toPixels(Vec2 p) const;
  void applyClip();
  void clipTo(const SDL_Rect& pixels);
  // True when the corners (in pixels) lie wholly outside what the current target or clip shows.
  bool offTarget(const Vec2 px[4]) const;
  SDL_Renderer* renderer_ = nullptr;
  View view_{1, 1334};
  View screenView_{1, 1334};
  Rect viewport_;  // output pixels the screen view fills
  std::vector<Rect> clips_;
  struct PixelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  PixelBox shown_;  // what the current target or clip shows
  DrawCounts counts_;
  std::shared_ptr<Texture> placeholder_;
  std::shared_ptr<Texture> currentTarget_;
};

}  // namespace engine
