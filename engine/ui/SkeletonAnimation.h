#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/SkeletonPose.h"

namespace engine {

class Texture;

// A node that plays one animation of a skeleton (engine/ui/SkeletonData.h) on track 0: every
// visible slot's region of the page picture, centred on its bone. The node's origin is the
// skeleton's origin.
class SkeletonAnimation : public Node {
 public:
  // Loads the skeleton and its atlas by resource path; the page picture sits beside the atlas.
  // nullptr (with a log line) when the files are missing or do not parse.
  static std::shared_ptr<SkeletonAnimation> create(const std::string& skeletonPath, const std::string& atlasPath);
  // Reads and parses them ahead (they are read once per process), so that a create() in the
  // middle of a frame parses nothing.
  static void prepare(const std::string& skeletonPath, const std::string& atlasPath);
  explicit SkeletonAnimation(SkeletonPose pose) : pose_(std::move(pose)) {}
  const char* className() const override { return "SkeletonAnimation"; }

  // Starts an animation from its beginning; false when the skeleton has none of that name. Only
  // track 0 exists.
  bool setAnimation(int track, const std::string& name, bool loop);
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }
  const std::string& getAnimationName() const { return animation_; }
  // Seconds into the animation (after the time scale).
  float getAnimationTime() const { return time_; }
  // True once a non-looping animation has played to its end.
  bool isComplete() const;
  std::size_t visiblePieceCount() const { return pose_.sample(animation_, time_).size(); }

  void draw(Renderer& renderer, const Affine& toWorld, float alpha) override;
  std::string dumpPicture() const override { return pagePath_; }

 private:
  void advance(float dt);
  SkeletonPose pose_;
  std::string pagePath_;
  std::shared_ptr<Texture> page_;
  std::string animation_;
  bool loop_ = false;
  float time_ = 0;
  float timeScale_ = 1;
};

}  // namespace engine
