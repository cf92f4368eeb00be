#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>

#include "engine/log/Log.h"
#include "engine/platform/Work.h"
#include "engine/render/PngFile.h"
#include "engine/render/TextRaster.h"

namespace engine {
namespace {

// A picture decoded on a worker thread, with what drawing needs to know of it.
struct Decoded {
  SDL_Surface* surface = nullptr;  // owned until it becomes a texture
  bool opaque = false;
};

class SdlTexture : public Texture {
 public:
  explicit SdlTexture(SDL_Texture* t) : tex(t) {}
  ~SdlTexture() override {
    if (decoding.valid())
      if (SDL_Surface* s = decoding.get().surface) SDL_FreeSurface(s);
    if (tex) SDL_DestroyTexture(tex);
  }
  SDL_Texture* tex;
  // Pictures are decoded on worker threads, all at once as a scene asks for them, and become SDL
  // textures (on the main thread) when first drawn.
  std::future<Decoded> decoding;
  bool opaque = false;  // every pixel fully covers what is below
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
};

// No pixel lets anything through: no alpha channel, or every alpha at 255 (32-bit pixels; other
// layouts count as see-through, which only costs blending).
bool isOpaque(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (SDL_HasColorKey(s)) return false;
  if (f->Amask == 0) return f->palette == nullptr;
  if (f->BytesPerPixel != 4 || f->Ashift % 8 != 0) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  const int alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? f->Ashift / 8 : 3 - f->Ashift / 8;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + alphaByte] != 255) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

Decoded decode(const std::string& fullPath) {
  Decoded d;
  d.surface = IMG_Load(fullPath.c_str());
  d.opaque = d.surface && isOpaque(d.surface);
  SDL_TLSCleanup();  // runs on a worker thread of its own
  return d;
}

void useBlendMode(SdlTexture& t, SDL_BlendMode mode) {
  if (t.mode == mode) return;
  SDL_SetTextureBlendMode(t.tex, mode);
  t.mode = mode;
}

std::shared_ptr<Texture> wrap(SDL_Renderer* r, SDL_Surface* s, const std::string& path) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto tex = std::make_shared<SdlTexture>(t);
  tex->opaque = isOpaque(s);
  tex->width = s->w;
  tex->height = s->h;
  tex->path = path;
  return tex;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, bool software) {
  // Once here, so that the decoding threads never race to set the loader up.
  IMG_Init(IMG_INIT_PNG);
  Uint32 flags = software ? SDL_RENDERER_SOFTWARE : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_ && !software) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  setViewport(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
}

SdlRenderer::~SdlRenderer() {
  placeholder_.reset();
  currentTarget_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

std::shared_ptr<Texture> SdlRenderer::loadTexture(const std::string& fullPath) {
  // A PNG's size is in its header: layout goes on while the pixels are decoded.
  if (auto size = pngSize(fullPath)) {
    auto t = std::make_shared<SdlTexture>(nullptr);
    t->width = size->width;
    t->height = size->height;
    t->path = fullPath;
    t->decoding = std::async(workLaunch(), decode, fullPath);
    return t;
  }
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  auto t = wrap(renderer_, s, fullPath);
  if (s) SDL_FreeSurface(s);
  return t;
}

bool SdlRenderer::finishDecoding(Texture& texture) {
  auto& t = static_cast<SdlTexture&>(texture);
  if (t.tex || !t.decoding.valid()) return t.tex != nullptr;
  const Decoded d = t.decoding.get();
  if (d.surface) {
    t.tex = SDL_CreateTextureFromSurface(renderer_, d.surface);
    if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    t.opaque = d.opaque;
    SDL_FreeSurface(d.surface);
  }
  if (!t.tex) engine::log::warn("picture %s cannot be decoded", t.path.c_str());
  return t.tex != nullptr;
}

std::shared_ptr<Texture> SdlRenderer::textureFromPixels(const std::string& path, int w, int h,
                                                        const unsigned char* rgba) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  auto t = wrap(renderer_, s, path);
  if (s) SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> SdlRenderer::placeholderTexture() {
  if (placeholder_) return placeholder_;
  // Magenta and black checks: impossible to mistake for a real picture.
  const int n = 64;
  std::vector<unsigned char> px(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool on = ((x / 16) + (y / 16)) % 2 == 0;
      unsigned char* p = &px[static_cast<std::size_t>(y * n + x) * 4];
      p[0] = on ? 255 : 0;
      p[1] = 0;
      p[2] = on ? 255 : 0;
      p[3] = 255;
    }
  placeholder_ = textureFromPixels("", n, n, px.data());
  if (placeholder_) placeholder_->placeholder = true;
  return placeholder_;
}

std::shared_ptr<Texture> SdlRenderer::renderText(const std::string& utf8, const TextStyle& style, int wrapWidth) {
  SDL_Surface* s = rasterizeText(utf8, style, wrapWidth);
  auto t = wrap(renderer_, s, "");
  if (s) SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> SdlRenderer::createTarget(int w, int h) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, std::max(1, w), std::max(1, h));
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto tex = std::make_shared<SdlTexture>(t);
  tex->width = w;
  tex->height = h;
  return tex;
}

void SdlRenderer::beginTarget(const std::shared_ptr<Texture>& target, Color4B clear) {
  auto* st = dynamic_cast<SdlTexture*>(target.get());
  if (!st) return;
  currentTarget_ = target;
  SDL_SetRenderTarget(renderer_, st->tex);
  view_ = {1.0f, static_cast<float>(target->height), true};
  SDL_RenderSetClipRect(renderer_, nullptr);
  shown_ = {0, 0, static_cast<float>(target->width), static_cast<float>(target->height)};
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endTarget() {
  SDL_SetRenderTarget(renderer_, nullptr);
  currentTarget_.reset();
  view_ = screenView_;
  applyClip();
}

void SdlRenderer::setViewport(const Rect& pixels) {
  viewport_ = pixels;
  // SDL's own viewport back to the whole output, which it misses when a resize goes unreported.
  if (renderer_ && !currentTarget_) SDL_RenderSetViewport(renderer_, nullptr);
  float scale = pixels.size.width > 0 ? pixels.size.width / 750.0f : 1.0f;
  screenView_ = {scale, pixels.size.height > 0 ? pixels.size.height / scale : 1334.0f, false, pixels.origin};
  if (!currentTarget_) view_ = screenView_;
}

Vec2 SdlRenderer::toPixels(Vec2 p) const {
  float y = view_.bottomUp ? p.y : view_.height - p.y;
  return {view_.origin.x + p.x * view_.scale, view_.origin.y + y * view_.scale};
}

void SdlRenderer::beginFrame(Color4B clear) {
  counts_ = {};
  clips_.clear();
  // The whole output is cleared: what lies outside the viewport is the bars.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  applyClip();
}

namespace {
// A quad that is a (possibly turned or mirrored) rectangle in pixels, as SDL_RenderCopyEx draws it.
struct RectPlacement {
  SDL_FRect dst;
  double angle;
  SDL_RendererFlip flip;
};
std::optional<RectPlacement> asRectangle(const Vec2 px[4]) {
  const Vec2 e1 = px[1] - px[0], e2 = px[3] - px[0];  // along the picture's width and height
  const float w = e1.length(), h = e2.length();
  if (w < 1e-3f || h < 1e-3f) return std::nullopt;
  const float dot = e1.x * e2.x + e1.y * e2.y;
  if (std::fabs(dot) > 1e-3f * w * h) return std::nullopt;  // skewed: only triangles can draw it
  const Vec2 far = px[0] + e1 + e2;
  if ((far - px[2]).length() > 0.01f * (w + h)) return std::nullopt;
  const bool mirrored = e1.x * e2.y - e1.y * e2.x > 0;  // pixel y grows downwards
  const Vec2 across = mirrored ? Vec2{-e1.x, -e1.y} : e1;
  const Vec2 centre = (px[0] + px[2]) * 0.5f;
  return RectPlacement{{centre.x - w / 2, centre.y - h / 2, w, h},
                       std::atan2(across.y, across.x) * 180.0 / M_PI,
                       mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE};
}
}  // namespace

bool SdlRenderer::offTarget(const Vec2 px[4]) const {
  float x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, px[i].x);
    x1 = std::max(x1, px[i].x);
    y0 = std::min(y0, px[i].y);
    y1 = std::max(y1, px[i].y);
  }
  // A pixel of slack for the snapping of upright pictures to whole pixels.
  return x1 < shown_.x0 - 1 || x0 > shown_.x1 + 1 || y1 < shown_.y0 - 1 || y0 > shown_.y1 + 1;
}

void SdlRenderer::drawTexture(const Texture& tex, const TexRect& src, const Quad& q, Color4B tint) {
  auto* st = const_cast<SdlTexture*>(dynamic_cast<const SdlTexture*>(&tex));
  if (!st || tint.a == 0) return;
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = toPixels(q.corners[i]);
  if (offTarget(px)) {
    ++counts_.culled;
    return;
  }
  if (!finishDecoding(*st)) {
    // A picture whose header read but whose pixels did not shows as missing.
    if (auto p = placeholderTexture(); p && p.get() != &tex) drawTexture(*p, {0, 0, 64, 64}, q, tint);
    return;
  }
  ++counts_.drawCalls;
  // Rectangles go through RenderCopyEx: exact on every backend, where the software renderer's
  // triangles show their shared diagonal on large pictures.
  if (auto r = asRectangle(px)) {
    SDL_Rect from{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                  static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
    if (std::fabs(r->angle) < 1e-3) {
      // Upright pictures snap their edges to whole pixels, so tiles that meet leave no hairline.
      SDL_FRect& d = r->dst;
      const float x0 = std::round(d.x), y0 = std::round(d.y);
      d = {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
    }
    // An opaque picture, upright and at full opacity, covers what is below: a plain copy gives the
    // same pixels as blending, for a fraction of the work.
    const bool plainCopy = st->opaque && tint.a == 255 && std::fabs(r->angle) < 1e-3 && r->flip == SDL_FLIP_NONE;
    useBlendMode(*st, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(st->tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(st->tex, tint.a);
    SDL_RenderCopyExF(renderer_, st->tex, &from, &r->dst, r->angle, nullptr, r->flip);
    return;
  }
  useBlendMode(*st, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(st->tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(st->tex, 255);
  float u0 = src.x / tex.width, v0 = src.y / tex.height;
  float u1 = (src.x + src.w) / tex.width, v1 = (src.y + src.h) / tex.height;
  SDL_Color c{tint.r, tint.g, tint.b, tint.a};
  SDL_Vertex v[4];
  const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};  // bl, br, tr, tl
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{px[i].x, px[i].y}, c, {uv[i][0], uv[i][1]}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, st->tex, v, 4, idx, 6);
}

void SdlRenderer::drawSolid(const Quad& q, Color4B color) {
  if (color.a == 0) return;
  SDL_Color c{color.r, color.g, color.b, color.a};
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = toPixels(q.corners[i]);
  if (offTarget(px)) {
    ++counts_.culled;
    return;
  }
  ++counts_.drawCalls;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{px[i].x, px[i].y}, c, {0, 0}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void SdlRenderer::pushClip(const Rect& r) {
  Rect c = r;
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(c.minX(), o.minX()), y0 = std::max(c.minY(), o.minY());
    float x1 = std::min(c.maxX(), o.maxX()), y1 = std::min(c.maxY(), o.maxY());
    c = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  clips_.push_back(c);
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    if (currentTarget_) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      shown_ = {0, 0, static_cast<float>(currentTarget_->width), static_cast<float>(currentTarget_->height)};
      return;
    }
    // Pictures that reach past the frame's sides must not spill into the bars.
    SDL_Rect r{static_cast<int>(std::lround(viewport_.origin.x)), static_cast<int>(std::lround(viewport_.origin.y)),
               static_cast<int>(std::lround(viewport_.size.width)),
               static_cast<int>(std::lround(viewport_.size.height))};
    clipTo(r);
    return;
  }
  const Rect& c = clips_.back();
  Vec2 tl = toPixels({c.minX(), view_.bottomUp ? c.minY() : c.maxY()});
  SDL_Rect r{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(std::lround(c.size.width * view_.scale)),
             static_cast<int>(std::lround(c.size.height * view_.scale))};
  clipTo(r);
}

void SdlRenderer::clipTo(const SDL_Rect& r) {
  SDL_RenderSetClipRect(renderer_, &r);
  shown_ = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
            static_cast<float>(r.y + r.h)};
}

void SdlRenderer::endFrame() { SDL_RenderPresent(renderer_); }

bool SdlRenderer::saveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
            writePng(path, w, h, static_cast<const unsigned char*>(s->pixels), s->pitch);
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
