/*
 * Reads a PNG's dimensions from its first bytes and writes RGBA pixels out through libpng, two
 * jobs that share no state. The writer depends on libpng's order: structs, error jump, header and
 * options, then info, rows and end.
 */
#include "engine/render/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace engine {

std::optional<PixelSize> pngSize(const std::string& fullPath) {
  // Signature 8 bytes, chunk length 4, chunk type 4, then width at 16 and height at 20.
  std::array<unsigned char, 24> head{};
  std::ifstream in(fullPath, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  // PNG integers are big-endian: bytes 00 00 02 EE give 750 on any host.
  auto be32 = [&](int at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = be32(16), h = be32(20);
  // The format allows up to 2^31 - 1; zero is not a picture.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

bool writePng(const std::string& path, int width, int height, const unsigned char* rgba, int pitch) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Covers a failed png too, since info is then null as well.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by jumping back here; nothing with a destructor lives in between.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // Widened before multiplying, so the offset of a late row in a large picture cannot overflow
  // int.
  for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<std::ptrdiff_t>(y) * pitch);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushed here because the result of fclose in the deleter is dropped; a full disk then returns
  // false.
  return std::fflush(file.get()) == 0;
}

}  // namespace engine
