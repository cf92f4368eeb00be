/*
 * Parses a skeleton's JSON and its atlas text into one unchanging bundle, then answers by
 * animation name what there is to draw at a given time. Sampling joins the two halves: the
 * skeleton gives each slot's attachment name, alpha and bone frame, and the atlas turns that name
 * into a pixel rectangle. No playback position is kept here, so times can be asked in any order.
 */
#include "engine/ui/SkeletonPose.h"

#include "engine/ui/SkeletonData.h"

namespace engine {

// Defined here so that users of the header do not pull in the skeleton and atlas types.
struct SkeletonPose::Data {
  SkeletonData skeleton;
  AtlasData atlas;
};

// The sole owner becomes a shared pointer to const, so copying a pose copies no parsed data.
SkeletonPose::SkeletonPose(std::unique_ptr<Data> data) : data_(std::move(data)) {}
SkeletonPose::SkeletonPose(const SkeletonPose&) = default;
SkeletonPose& SkeletonPose::operator=(const SkeletonPose&) = default;
SkeletonPose::SkeletonPose(SkeletonPose&&) noexcept = default;
SkeletonPose& SkeletonPose::operator=(SkeletonPose&&) noexcept = default;
SkeletonPose::~SkeletonPose() = default;

std::optional<SkeletonPose> SkeletonPose::parse(const std::string& json, const std::string& atlasText,
                                                std::string* error) {
  auto skeleton = SkeletonData::parse(json, error);
  if (!skeleton) return std::nullopt;
  auto atlas = AtlasData::parse(atlasText, error);
  if (!atlas) return std::nullopt;
  // Both texts can be good on their own and still not match. Only the first missing name goes into
  // the message.
  auto missing = skeleton->missingRegions(*atlas);
  if (!missing.empty()) {
    if (error) *error = "atlas lacks region " + missing.front();
    return std::nullopt;
  }
  return SkeletonPose(std::make_unique<Data>(Data{std::move(*skeleton), std::move(*atlas)}));
}

const std::string& SkeletonPose::page() const { return data_->atlas.page; }

bool SkeletonPose::hasAnimation(const std::string& name) const {
  return data_->skeleton.findAnimation(name) != nullptr;
}

float SkeletonPose::duration(const std::string& name) const {
  const AnimationData* animation = data_->skeleton.findAnimation(name);
  // An unknown name gives 0, as an animation of zero length would; hasAnimation tells the two
  // apart.
  return animation ? animation->duration : 0;
}

std::vector<SkeletonPiece> SkeletonPose::sample(const std::string& name, float t) const {
  std::vector<SkeletonPiece> pieces;
  const AnimationData* animation = data_->skeleton.findAnimation(name);
  if (!animation) return pieces;
  const auto& slots = data_->skeleton.slots();
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    const std::string attachment = data_->skeleton.sampleSlotAttachment(*animation, i, t);
    // Slots showing nothing are left out, so an index in the result is not a slot index.
    if (attachment.empty()) continue;
    const AtlasRegion* region = data_->atlas.findRegion(attachment);
    const float alpha = data_->skeleton.sampleSlotAlpha(*animation, i, t);
    if (!region || alpha <= 0) continue;
    const Affine frame = data_->skeleton.boneWorldTransform(*animation, slots[i].bone, t);
    // Filled by position: the order must match the fields of SkeletonPiece, which are all floats,
    // so a swapped pair would still compile.
    pieces.push_back({frame.a, frame.b, frame.c, frame.d, frame.tx, frame.ty, static_cast<float>(region->x),
                      static_cast<float>(region->y), static_cast<float>(region->width),
                      static_cast<float>(region->height), alpha});
  }
  return pieces;
}

}  // namespace engine
