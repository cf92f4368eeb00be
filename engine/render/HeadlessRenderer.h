/*
 * A Renderer for running without a window: calls that make pictures return textures with real
 * sizes, and calls that draw are empty.
 */
#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing, but knows every picture's and label's real size, so layout matches a window.
class HeadlessRenderer : public Renderer {
 public:
  // TextureCache asks this and, on false, loads in place instead of decoding on a worker.
  bool hasWindow() const override { return false; }
  std::shared_ptr<Texture> loadTexture(const std::string& fullPath) override;
  std::shared_ptr<Texture> textureFromPixels(const std::string& path, int w, int h, const unsigned char* rgba) override;
  std::shared_ptr<Texture> placeholderTexture() override;
  std::shared_ptr<Texture> renderText(const std::string& utf8, const TextStyle& style, int wrapWidth) override;
  std::shared_ptr<Texture> createTarget(int w, int h) override;
  void beginTarget(const std::shared_ptr<Texture>&, Color4B) override {}
  void endTarget() override {}
  void setViewport(const Rect&) override {}
  void beginFrame(Color4B) override {}
  void drawTexture(const Texture&, const TexRect&, const Quad&, Color4B) override {}
  void drawSolid(const Quad&, Color4B) override {}
  void pushClip(const Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  // No frame is ever drawn, so there is nothing to save.
  bool saveScreenshot(const std::string&) override { return false; }

 private:
  // Empty until placeholderTexture is first called, then handed out to every caller.
  std::shared_ptr<Texture> placeholder_;
};

}  // namespace engine
