#pragma once
// Skeletal animation data of our own small format: a JSON skeleton (bones, slots, keyed tracks) and a
// text atlas naming the regions of one page picture. Pure data: parsing and sampling, no drawing.
//
// Skeleton JSON ("format": "updraft-skeleton", "version": 1):
//   bones:      [{name, parent?, x, y, rotation, scaleX, scaleY}], parents before children
//   slots:      [{name, bone, attachment?, alpha?}], in drawing order, attachment = an atlas region
//   animations: {name: {duration, bones: {bone: {translate: [{time, x, y}], rotate: [{time, angle}],
//                                              scale: [{time, x, y}]}},
//                        slots: {slot: {alpha: [{time, value}], attachment: [{time, name|null}]}}}}
// Translate and rotate keys add to the bone's setup pose, scale keys multiply it, alpha keys replace
// the slot's alpha; values between keys are linear, outside the keys they hold the nearest one.
// Attachment keys switch the slot's picture from their time on; before the first, the setup one shows.
// Units are design units, y up, rotations in degrees clockwise.
//
// Atlas text ("updraft-atlas 1" on the first line, '#' starts a comment):
//   page <file> <width> <height>
//   region <name> <x> <y> <width> <height>     (pixels, from the page's top-left corner)

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneData {
  std::string name;
  int parent = -1;  // index into bones, -1 for the root
  BonePose setup;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // empty: nothing drawn
  float alpha = 1;
};

struct TranslateKey {
  float time, x, y;
};
struct RotateKey {
  float time, angle;
};
struct ScaleKey {
  float time, x, y;
};
struct AlphaKey {
  float time, value;
};
struct AttachmentKey {
  float time;
  std::string name;  // empty hides the slot
};

struct BoneTimeline {
  std::vector<TranslateKey> translate;
  std::vector<RotateKey> rotate;
  std::vector<ScaleKey> scale;
};

struct SlotTimeline {
  std::vector<AlphaKey> alpha;
  std::vector<AttachmentKey> attachment;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::map<int, BoneTimeline> bones;  // by bone index
  std::map<int, SlotTimeline> slots;  // by slot index
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).

struct AtlasRegion {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasData {
  std::string page;
  int pageWidth = 0, pageHeight = 0;
  std::vector<AtlasRegion> regions;

  // On failure returns nothing and, when given, sets error to a line-numbered reason.
  static std::optional<AtlasData> parse(std::string_view text, std::string* error = nullptr);
  const AtlasRegion* findRegion(std::string_view name) const;
};

class SkeletonData {
 public:
  static std::optional<SkeletonData> parse(std::string_view json, std::string* error = nullptr);

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<AnimationData>& animations() const { return animations_; }

  int findBone(std::string_view name) const;  // -1 when absent
  int findSlot(std::string_view name) const;
  const AnimationData* findAnimation(std::string_view name) const;

  // The bone's pose in its parent's frame at time t of the animation.
  BonePose sampleBone(const AnimationData& animation, int bone, float t) const;
  // The bone's frame in the skeleton's frame at time t, through every parent.
  Affine boneWorldTransform(const AnimationData& animation, int bone, float t) const;
  float sampleSlotAlpha(const AnimationData& animation, int slot, float t) const;
  std::string sampleSlotAttachment(const AnimationData& animation, int slot, float t) const;

  // Attachments named by slots or keys that the atlas lacks.
  std::vector<std::string> missingRegions(const AtlasData& atlas) const;

 private:
  friend struct SkeletonReader;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<AnimationData> animations_;
};

Affine poseToAffine(const BonePose& pose);

}  // namespace engine
