#include "engine/physics/StepTransforms.h"

#include <bit>
#include <cstdint>

#include "engine/core/Node.h"

namespace engine {
namespace {
constexpr std::uint32_t kOne = 0x3f800000u, kSign = 0x80000000u, kExponent = 0x7f800000u;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
bool zero(float v) { return (bits(v) & ~kSign) == 0; }
bool negativeZero(float v) { return bits(v) == kSign; }
bool finite(float v) { return (bits(v) & kExponent) != kExponent; }
bool negative(float v) { return (bits(v) & kSign) != 0; }

bool identityUpToZeroSigns(const Affine& u) {
  return bits(u.a) == kOne && bits(u.d) == kOne && zero(u.b) && zero(u.c) && zero(u.tx) && zero(u.ty);
}

// What keptBy() reads of u, as a number: two identities with the same keep the same transforms.
int zeroSignsOf(const Affine& u) {
  if (!identityUpToZeroSigns(u)) return -1;
  return int(negative(u.b)) | int(negative(u.c)) << 1 | int(negative(u.tx)) << 2 | int(negative(u.ty)) << 3;
}

// For u the identity up to the signs of its zeros. Each entry of u * t is t's entry plus zeros:
// u's own and u's zeros times t's entries, whose sign is the two signs' difference. A sum of
// zeros is -0 only when every one is -0; any other entry stays as it is.
bool keptBy(const Affine& u, const Affine& t) {
  if (!(finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty))) return false;
  const bool nb = negative(u.b), nc = negative(u.c);
  return (!negativeZero(t.a) || nc != negative(t.b)) && (!negativeZero(t.b) || nb != negative(t.a)) &&
         (!negativeZero(t.c) || nc != negative(t.d)) && (!negativeZero(t.d) || nb != negative(t.c)) &&
         (!negativeZero(t.tx) || (nc != negative(t.ty) && negative(u.tx))) &&
         (!negativeZero(t.ty) || (nb != negative(t.tx) && negative(u.ty)));
}
}  // namespace

bool StepTransforms::keepsBits(const Affine& u, const Affine& t) { return identityUpToZeroSigns(u) && keptBy(u, t); }

void StepTransforms::clear() {
  ancestries_.clear();
  ancestors_.clear();
}

// Parents are asked for in much the same order every step, so last step's place is mostly right.
const StepTransforms::Ancestry& StepTransforms::ancestryOf(const Node* parent, std::size_t& hint) {
  if (hint < ancestries_.size() && ancestries_[hint].parent == parent) return ancestries_[hint];
  for (std::size_t i = 0; i < ancestries_.size(); ++i)
    if (ancestries_[i].parent == parent) return ancestries_[hint = i];
  const std::size_t first = ancestors_.size();
  for (const Node* p = parent; p; p = p->getParent()) {
    const Affine t = p->nodeToParentTransform();
    ancestors_.push_back({t, zeroSignsOf(t)});
  }
  hint = ancestries_.size();
  return ancestries_.emplace_back(Ancestry{parent, first, ancestors_.size() - first});
}

// Folded in the order a walk up the tree multiplies.
Affine StepTransforms::worldOf(const Node& node, std::size_t& hint) {
  Affine t = node.nodeToParentTransform();
  const Node* parent = node.getParent();
  if (!parent) return t;
  const Ancestry& a = ancestryOf(parent, hint);
  int keptFor = -1;  // the zero signs of an identity known to keep t as it is
  for (std::size_t i = a.first; i < a.first + a.count; ++i) {
    const Ancestor& up = ancestors_[i];
    if (up.zeroSigns >= 0 && (up.zeroSigns == keptFor || keptBy(up.transform, t))) {
      keptFor = up.zeroSigns;
      continue;
    }
    t = up.transform * t;
    keptFor = -1;
  }
  return t;
}

}  // namespace engine
