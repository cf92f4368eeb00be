#pragma once
// The sampling side of a skeleton, kept apart from the scene graph: it hands out, for a moment of
// an animation, each visible slot's picture region and its frame in the skeleton's space, in
// plain numbers.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SkeletonPiece {
  // Frame of the slot's bone: (x, y) -> (a x + c y + tx, b x + d y + ty), skeleton units.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // The region on the page picture, pixels from its top-left corner; drawn centred on the bone.
  float regionX = 0, regionY = 0, regionW = 0, regionH = 0;
  float alpha = 1;
};

class SkeletonPose {
 public:
  // From the skeleton JSON and atlas texts; nothing (and a reason in `error`) when either is bad
  // or the atlas lacks a region the skeleton names.
  static std::optional<SkeletonPose> parse(const std::string& json, const std::string& atlas,
                                           std::string* error = nullptr);
  // Copies share the parsed data, which never changes.
  SkeletonPose(const SkeletonPose&);
  SkeletonPose& operator=(const SkeletonPose&);
  SkeletonPose(SkeletonPose&&) noexcept;
  SkeletonPose& operator=(SkeletonPose&&) noexcept;
  ~SkeletonPose();

  // The page picture's file name as the atlas gives it.
  const std::string& page() const;
  bool hasAnimation(const std::string& name) const;
  float duration(const std::string& name) const;
  // Visible slots in drawing order at time t of the animation.
  std::vector<SkeletonPiece> sample(const std::string& animation, float t) const;

 private:
  struct Data;
  explicit SkeletonPose(std::unique_ptr<Data> data);
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
