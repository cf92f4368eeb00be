#pragma once
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

// A picture ready to draw. Its size is the picture's real size in pixels (= design units).
class Texture {
 public:
  virtual ~Texture() = default;
  int width = 0, height = 0;
  std::string path;          // what it was loaded from (empty for text)
  bool placeholder = false;  // stands for a picture that failed to load
};

// Four corners in world design units: bottom-left, bottom-right, top-right, top-left.
struct Quad {
  Vec2 corners[4];
};

// Part of a texture in texture pixels, origin top-left.
struct TexRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// What one frame sent to the graphics library, and what it left out as wholly off its target.
struct DrawCounts {
  int drawCalls = 0;
  int culled = 0;
};

struct TextStyle {
  std::string fontFile;  // resolved font file path
  int fontIndex = 0;
  int size = 24;
  Color3B color;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual bool hasWindow() const = 0;
  // Decodes a PNG at a full path; nullptr when it cannot be read.
  virtual std::shared_ptr<Texture> loadTexture(const std::string& fullPath) = 0;
  // Decoded pixels (RGBA, from a worker thread) turned into a texture on the main thread.
  virtual std::shared_ptr<Texture> textureFromPixels(const std::string& path, int w, int h,
                                                     const unsigned char* rgba) = 0;
  // A visible stand-in for a missing picture.
  virtual std::shared_ptr<Texture> placeholderTexture() = 0;
  virtual std::shared_ptr<Texture> renderText(const std::string& utf8, const TextStyle& style, int wrapWidth) = 0;
  // Off-screen target for RenderTexture; drawing goes there between begin and end.
  virtual std::shared_ptr<Texture> createTarget(int w, int h) = 0;
  virtual void beginTarget(const std::shared_ptr<Texture>& target, Color4B clear) = 0;
  virtual void endTarget() = 0;

  // Maps the design space onto this part of the output (pixels from its top-left corner): its
  // width for 750 units. Nothing is drawn outside it.
  virtual void setViewport(const Rect& pixels) = 0;
  virtual void beginFrame(Color4B clear) = 0;
  virtual void drawTexture(const Texture& tex, const TexRect& src, const Quad& quad, Color4B tint) = 0;
  virtual void drawSolid(const Quad& quad, Color4B color) = 0;
  // Clipping in world design units (scroll views); nested clips intersect.
  virtual void pushClip(const Rect& worldRect) = 0;
  virtual void popClip() = 0;
  virtual void endFrame() = 0;
  // PNG of the last frame; false when there is nothing to read.
  virtual bool saveScreenshot(const std::string& path) = 0;
  // Counted since the last beginFrame.
  virtual DrawCounts frameCounts() const { return {}; }
};

}  // namespace engine
