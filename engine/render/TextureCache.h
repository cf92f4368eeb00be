#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// Pictures by resource path, loaded once. A picture that fails to load is replaced by a visible
// placeholder and reported once to the missing-resource observer.
class TextureCache {
 public:
  using MissingObserver = std::function<void(const std::string& path)>;
  explicit TextureCache(Renderer& renderer) : renderer_(renderer) {}
  std::shared_ptr<Texture> get(const std::string& resourcePath);
  bool isLoaded(const std::string& resourcePath) const { return textures_.count(resourcePath) > 0; }
  // Decodes on a worker thread and finishes on the main thread (through the director's queue).
  void addImageAsync(const std::string& resourcePath, std::function<void(std::shared_ptr<Texture>)> done);
  void setMissingObserver(MissingObserver o) { missing_ = std::move(o); }
  void reportMissing(const std::string& path);
  void clear() { textures_.clear(); }

 private:
  std::shared_ptr<Texture> finish(const std::string& path, std::shared_ptr<Texture> loaded);
  Renderer& renderer_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::set<std::string> reported_;
  MissingObserver missing_;
};

}  // namespace engine
