/*
 * Owns a Cairo surface and its context from creation to PNG output, turns failed Cairo statuses
 * into exceptions, and converts and blends colours.
 */
#include "Canvas.h"

#include <stdexcept>
#include <string>

namespace assetgen {

Rgba Rgba::mix(const Rgba& o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Rgba hex(std::uint32_t rgb, double alpha) {
  // 0xff8000 gives red 1, green about 0.502 and blue 0.
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " surface");
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
  // The moved-from canvas gives up both pointers, so its destructor frees nothing and each is
  // released once.
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void Canvas::writePng(const std::filesystem::path& file) const {
  // Pending drawing must reach the pixels before they are read.
  cairo_surface_flush(surface_);
  cairo_status_t status = cairo_surface_write_to_png(surface_, file.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string() + ": " + cairo_status_to_string(status));
}

}  // namespace assetgen
