#pragma once
// A Cairo image surface with its drawing context, written out as PNG.

#include <cairo.h>

#include <cstdint>
#include <filesystem>

namespace assetgen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
  Rgba mix(const Rgba& other, double t) const;
};

// 0xRRGGBB.
Rgba hex(std::uint32_t rgb, double alpha = 1);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&&) = delete;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Throws std::runtime_error when the file cannot be written.
  void writePng(const std::filesystem::path& file) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace assetgen
