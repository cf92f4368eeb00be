/*
 * Keeps textures under the path they were asked for, and remembers which scene asked for what.
 * Entering a scene drops pictures no longer needed and starts loading those the next scene is
 * known to use. A picture loads at once through get, or through addImageAsync on a worker that
 * decodes the pixels and posts them to a queue, where the texture is made and stored. The worker
 * itself touches none of the cache's maps.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Work.h"

namespace engine {

void TextureCache::reportMissing(const std::string& path) {
  // The insert succeeds once per path, so repeated requests warn and call missing_ a single time.
  if (reported_.insert(path).second) {
    engine::log::warn("missing resource: %s", path.c_str());
    if (missing_) missing_(path);
  }
}

std::shared_ptr<Texture> TextureCache::finish(const std::string& path, std::shared_ptr<Texture> loaded) {
  if (!loaded) {
    reportMissing(path);
    loaded = renderer_.placeholderTexture();
  } else {
    // Replaces the full path with the one asked for. The placeholder is shared between paths, so
    // its own path is left alone.
    loaded->path = path;
  }
  textures_[path] = loaded;
  return loaded;
}

void TextureCache::enterScene(const std::string& scene, const std::string& next) {
  scene_ = scene;
  const auto& current = asked_[scene];
  const auto& upcoming = asked_[next];
  // Pictures asked for before any scene was entered sit under the empty name and are kept for
  // good.
  const auto& startUp = asked_[""];
  std::erase_if(textures_, [&](const auto& entry) {
    const auto& [path, texture] = entry;
    // A count of 1 means the cache is the last holder; a texture some widget still shows stays.
    return texture.use_count() == 1 && !current.count(path) && !upcoming.count(path) && !startUp.count(path);
  });
  for (const auto& path : upcoming)
    if (!textures_.count(path)) addImageAsync(path, nullptr);
}

void TextureCache::expect(const std::string& scene, const std::vector<std::string>& paths) {
  asked_[scene].insert(paths.begin(), paths.end());
}

std::shared_ptr<Texture> TextureCache::get(const std::string& path) {
  asked_[scene_].insert(path);
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  return finish(path, renderer_.loadTexture(FileUtils::fullPathFor(path)));
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(std::shared_ptr<Texture>)> done) {
  // Once a scene is set, a picture fetched ahead is not recorded here, or it would count as one
  // the current scene needs.
  if (scene_.empty()) asked_[scene_].insert(path);
  auto queue = finishOn_.lock();
  if (!queue || textures_.count(path)) {
    auto t = get(path);
    // Even a cached picture reports through the queue, so done does not run inside the caller's
    // own call.
    if (queue)
      queue->post([done, t] {
        if (done) done(t);
      });
    return;
  }
  std::string full = FileUtils::fullPathFor(path);
  // Without a window nothing is drawn: a picture's size, read from its header at once, is all
  // the game (a replay, the server's verifier) needs of it, and decoding it aside only costs.
  if (!renderer_.hasWindow()) {
    auto t = finish(path, renderer_.loadTexture(full));
    if (done) queue->post([done, t] { done(t); });
    return;
  }
  runAside(
      [queue = finishOn_, full, path, done, this] {
        struct Pixels {
          int w = 0, h = 0;
          std::vector<unsigned char> rgba;
          bool ok = false;
        };
        auto px = std::make_shared<Pixels>();
        if (SDL_Surface* s = IMG_Load(full.c_str())) {
          if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
            px->w = c->w;
            px->h = c->h;
            // Rows are packed without padding, as textureFromPixels expects: 100 by 50 pixels take
            // 20000 bytes, whatever the surface's pitch.
            px->rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
            for (int y = 0; y < c->h; ++y)
              std::memcpy(&px->rgba[static_cast<std::size_t>(y) * c->w * 4],
                          static_cast<unsigned char*>(c->pixels) + y * c->pitch, static_cast<std::size_t>(c->w) * 4);
            px->ok = true;
            SDL_FreeSurface(c);
          }
          SDL_FreeSurface(s);
        }
        SDL_TLSCleanup();  // what SDL kept for this thread (its error text) goes with it
        if (auto q = queue.lock()) {
          q->post([this, path, px, done] {
            // The cache lives as long as the queue that runs this.
            std::shared_ptr<Texture> t;
            // The same path may have been loaded while this was decoding; the stored texture wins,
            // so all users share one.
            if (auto it = textures_.find(path); it != textures_.end())
              t = it->second;
            else
              t = finish(path, px->ok ? renderer_.textureFromPixels(path, px->w, px->h, px->rgba.data()) : nullptr);
            if (done) done(t);
          });
        }
      },
      finishOn_);
}

}  // namespace engine
