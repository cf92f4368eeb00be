/*
 * Plays an animation by advancing a clock and drawing the skeleton's pieces for that moment as
 * textured quads. create() copies a parsed pose out of a process-wide cache and gets the page
 * texture from the current screen. setAnimation() resets the clock and schedules advance(), and
 * draw() samples the pose at the time reached. Until an animation has been set, or without a page
 * texture, nothing is drawn.
 */
#include "engine/ui/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenServices.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr const char* kTickKey = "skeletonTick";

// Keeps the slash, so "fx/boom.atlas" gives "fx/" and a page name can be appended directly. A path
// without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Read and parsed once per process: an explosion starts inside a frame, where files must not be read.
const SkeletonPose* loadPose(const std::string& skeletonPath, const std::string& atlasPath) {
  // Entries are not removed, and a std::map leaves its elements in place as it grows, so the
  // returned pointers stay valid. Failures are not stored: a later call reads the files again and
  // logs again.
  static std::map<std::pair<std::string, std::string>, SkeletonPose> loaded;
  const auto key = std::make_pair(skeletonPath, atlasPath);
  if (auto it = loaded.find(key); it != loaded.end()) return &it->second;
  auto json = FileUtils::readFile(FileUtils::fullPathFor(skeletonPath));
  auto atlas = FileUtils::readFile(FileUtils::fullPathFor(atlasPath));
  if (!json || !atlas) {
    engine::log::warn("skeleton %s or atlas %s cannot be read", skeletonPath.c_str(), atlasPath.c_str());
    return nullptr;
  }
  std::string error;
  auto pose = SkeletonPose::parse(*json, *atlas, &error);
  if (!pose) {
    engine::log::warn("skeleton %s: %s", skeletonPath.c_str(), error.c_str());
    return nullptr;
  }
  return &loaded.emplace(key, std::move(*pose)).first->second;
}
}  // namespace

void SkeletonAnimation::prepare(const std::string& skeletonPath, const std::string& atlasPath) {
  loadPose(skeletonPath, atlasPath);
}

std::shared_ptr<SkeletonAnimation> SkeletonAnimation::create(const std::string& skeletonPath,
                                                             const std::string& atlasPath) {
  const SkeletonPose* pose = loadPose(skeletonPath, atlasPath);
  if (!pose) return nullptr;
  auto node = std::make_shared<SkeletonAnimation>(*pose);
  node->pagePath_ = folderOf(atlasPath) + node->pose_.page();
  if (auto* screen = ScreenServices::current()) node->page_ = screen->textures->get(node->pagePath_);
  return node;
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
  // A refused request leaves the current animation and its clock as they were.
  if (track != 0 || !pose_.hasAnimation(name)) return false;
  animation_ = name;
  loop_ = loop;
  time_ = 0;
  // The callback holds only a weak pointer, so the schedule does not keep the node alive.
  std::weak_ptr<Node> weak = weak_from_this();
  schedule(
      [weak](float dt) {
        if (auto self = std::static_pointer_cast<SkeletonAnimation>(weak.lock())) self->advance(dt);
      },
      kTickKey);
  return true;
}

void SkeletonAnimation::advance(float dt) {
  const float duration = pose_.duration(animation_);
  time_ += dt * timeScale_;
  if (duration <= 0) return;
  if (loop_) {
    // The overshoot carries into the next round: with a duration of 1, a time of 1.05 becomes
    // 0.05, which keeps loops even.
    time_ = std::fmod(time_, duration);
  } else if (time_ >= duration) {
    // Held exactly at the end, so the last pose stays on screen and isComplete() turns true.
    time_ = duration;
    unschedule(kTickKey);
  }
}

bool SkeletonAnimation::isComplete() const {
  return !animation_.empty() && !loop_ && time_ >= pose_.duration(animation_);
}

void SkeletonAnimation::draw(Renderer& renderer, const Affine& toWorld, float alpha) {
  if (!page_ || animation_.empty()) return;
  const Color3B c = getColor();
  for (const SkeletonPiece& piece : pose_.sample(animation_, time_)) {
    const Affine bone{piece.a, piece.b, piece.c, piece.d, piece.tx, piece.ty};
    // The bone's transform is applied first, then the node's. The corners lie half a region either
    // side of the bone's origin, so a 40 by 20 region runs from -20 to 20 and from -10 to 10.
    const Affine at = toWorld * bone;
    const float hw = piece.regionW / 2, hh = piece.regionH / 2;
    Quad quad{{at.apply({-hw, -hh}), at.apply({hw, -hh}), at.apply({hw, hh}), at.apply({-hw, hh})}};
    // Clamped before the cast, since converting a float outside the byte's range is undefined.
    const auto a = static_cast<unsigned char>(std::clamp(alpha * piece.alpha * 255.0f, 0.0f, 255.0f));
    renderer.drawTexture(*page_, {piece.regionX, piece.regionY, piece.regionW, piece.regionH}, quad,
                         {c.r, c.g, c.b, a});
  }
}

}  // namespace engine
