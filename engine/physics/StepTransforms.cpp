#include "engine/physics/StepTransforms.h"

#include <cstdint>
#include <cstring>

#include "engine/core/Node.h"

namespace engine {
namespace {
constexpr std::uint32_t kOne = 0x3f800000u, kSign = 0x80000000u, kExponent = 0x7f800000u;

std::uint32_t bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
bool zero(float v) { return (bits(v) & ~kSign) == 0; }
bool finite(float v) { return (bits(v) & kExponent) != kExponent; }
bool negative(float v) { return (bits(v) & kSign) != 0; }

bool identityUpToZeroSigns(const Affine& u) {
  return bits(u.a) == kOne && bits(u.d) == kOne && zero(u.b) && zero(u.c) && zero(u.tx) && zero(u.ty);
}

// What tells two identities apart: their zeros' signs, as a number.
int zeroSignsOf(const Affine& u) {
  if (!identityUpToZeroSigns(u)) return -1;
  return int(negative(u.b)) | int(negative(u.c)) << 1 | int(negative(u.tx)) << 2 | int(negative(u.ty)) << 3;
}

// An entry x of t plus zeros comes back as x unless x is -0 and one of the zeros is +0.
bool sumKeeps(float x, bool zerosNegative) { return (bits(x) != kSign) | zerosNegative; }

// For u the identity up to the signs of its zeros. Each entry of u * t is t's entry plus zeros:
// u's own and u's zeros times t's entries, whose sign is the two signs' difference. Asked for
// every body in every step, so it is worked out without branches.
bool keptBy(const Affine& u, const Affine& t) {
  const bool nb = negative(u.b), nc = negative(u.c);
  const bool allFinite = finite(t.a) & finite(t.b) & finite(t.c) & finite(t.d) & finite(t.tx) & finite(t.ty);
  return allFinite & sumKeeps(t.a, nc != negative(t.b)) & sumKeeps(t.b, nb != negative(t.a)) &
         sumKeeps(t.c, nc != negative(t.d)) & sumKeeps(t.d, nb != negative(t.c)) &
         sumKeeps(t.tx, (nc != negative(t.ty)) & negative(u.tx)) &
         sumKeeps(t.ty, (nb != negative(t.tx)) & negative(u.ty));
}
}  // namespace

bool StepTransforms::keepsBits(const Affine& u, const Affine& t) { return identityUpToZeroSigns(u) && keptBy(u, t); }

// Nodes are asked for in much the same order every step, so last step's place is mostly right,
// and a node that comes next where it came last time is new in this step: it is taken without a
// search. (Were it there already after all, the tree having changed, it would be there twice with
// the same transform, which changes no answer.)
std::size_t StepTransforms::placeOf(const Node& node, std::size_t& hint) {
  if (hint < ancestors_.size() && ancestors_[hint].node == &node) return hint;
  const bool cameNext = hint == ancestors_.size() && hint < previous_.size() && previous_[hint].node == &node;
  if (!cameNext)
    for (std::size_t i = 0; i < ancestors_.size(); ++i)
      if (ancestors_[i].node == &node) return hint = i;
  std::size_t up = kNone, upHint = cameNext && previous_[hint].up != kNone ? previous_[hint].up : 0;
  if (const Node* parent = node.getParent()) up = placeOf(*parent, upHint);
  const Affine t = node.nodeToParentTransform();
  const int zeroSigns = zeroSignsOf(t);
  const bool sameAbove = zeroSigns >= 0 && up != kNone && ancestors_[up].zeroSigns == zeroSigns;
  ancestors_.push_back({&node, t, zeroSigns, up, sameAbove ? ancestors_[up].pastSame : up});
  return hint = ancestors_.size() - 1;
}

// Folded in the order a walk up the tree multiplies. An identity that keeps t as it is keeps it
// through every same identity above it.
Affine StepTransforms::worldOf(const Node& node, std::size_t& hint) {
  Affine t = node.nodeToParentTransform();
  const Node* parent = node.getParent();
  if (!parent) return t;
  for (std::size_t i = placeOf(*parent, hint); i != kNone;) {
    const Ancestor& up = ancestors_[i];
    if (up.zeroSigns >= 0 && keptBy(up.transform, t)) {
      i = up.pastSame;
      continue;
    }
    t = up.transform * t;
    i = up.up;
  }
  return t;
}

}  // namespace engine
