#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class MainThreadQueue;

// Pictures by resource path, loaded once. A picture that fails to load is replaced by a visible
// placeholder and reported once to the missing-resource observer.
//
// Memory stays bounded by scenes: the cache learns which pictures each scene asks for, and on
// entering a scene it releases those that nothing shows and neither that scene nor the one
// expected next asked for, and decodes the next scene's ahead (uploads finish on the main queue).
// What was asked for before the first scene (the start-up's preloads) is kept for good: a first
// scene entered after those decodes landed would otherwise throw them away.
class TextureCache {
 public:
  using MissingObserver = std::function<void(const std::string& path)>;
  // Asynchronous loads finish on finishOn, drained on the main thread.
  TextureCache(Renderer& renderer, std::weak_ptr<MainThreadQueue> finishOn)
      : renderer_(renderer), finishOn_(std::move(finishOn)) {}
  std::shared_ptr<Texture> get(const std::string& resourcePath);
  bool isLoaded(const std::string& resourcePath) const { return textures_.count(resourcePath) > 0; }
  // Decodes on a worker thread and finishes on the main thread.
  void addImageAsync(const std::string& resourcePath, std::function<void(std::shared_ptr<Texture>)> done);
  void setMissingObserver(MissingObserver o) { missing_ = std::move(o); }
  void reportMissing(const std::string& path);
  void clear() { textures_.clear(); }
  // Call once the scene that was showing has been taken down, before the new one is built.
  void enterScene(const std::string& scene, const std::string& next);
  // Pictures a scene will ask for, known before it first shows (one picked at random, say): kept
  // and decoded ahead like those it asked for.
  void expect(const std::string& scene, const std::vector<std::string>& paths);
  std::size_t size() const { return textures_.size(); }

 private:
  std::shared_ptr<Texture> finish(const std::string& path, std::shared_ptr<Texture> loaded);
  Renderer& renderer_;
  std::weak_ptr<MainThreadQueue> finishOn_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::set<std::string> reported_;
  MissingObserver missing_;
  std::string scene_;
  std::map<std::string, std::set<std::string>> asked_;  // by scene
};

}  // namespace engine
