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
bool negative(float v) { return (bits(v) & kSign) != 0; }

bool identityUpToZeroSigns(const Affine& u) {
  return bits(u.a) == kOne && bits(u.d) == kOne && zero(u.b) && zero(u.c) && zero(u.tx) && zero(u.ty);
}

// What tells two identities apart: their zeros' signs, as a number.
int zeroSignsOf(const Affine& u) {
  if (!identityUpToZeroSigns(u)) return -1;
  return int(negative(u.b)) | int(negative(u.c)) << 1 | int(negative(u.tx)) << 2 | int(negative(u.ty)) << 3;
}

// For u the identity up to the signs of its zeros (zeroSigns as above). Each entry of u * t is
// t's entry plus zeros: u's own and u's zeros times t's entries, whose sign is the two signs'
// difference; an entry comes back as it was unless it is -0 and one of those zeros is +0. Asked
// for every body in every step, so it is worked out on the bits at once.
bool keptBy(int zeroSigns, const Affine& t) {
  static_assert(sizeof(Affine) == 6 * sizeof(float));
  std::uint32_t a, b, c, d, tx, ty;
  std::memcpy(&a, &t.a, 4);
  std::memcpy(&b, &t.b, 4);
  std::memcpy(&c, &t.c, 4);
  std::memcpy(&d, &t.d, 4);
  std::memcpy(&tx, &t.tx, 4);
  std::memcpy(&ty, &t.ty, 4);
  // 0 or 1 as integers, so the tests below are or-ed without branches.
  const auto nonFinite = [](std::uint32_t w) -> unsigned { return (w & kExponent) == kExponent; };
  if ((nonFinite(a) | nonFinite(b) | nonFinite(c) | nonFinite(d) | nonFinite(tx) | nonFinite(ty)) != 0) return false;
  const auto negativeZero = [](std::uint32_t w) -> unsigned { return w == kSign; };
  if ((negativeZero(a) | negativeZero(b) | negativeZero(c) | negativeZero(d) | negativeZero(tx) | negativeZero(ty)) ==
      0)
    return true;
  const bool nb = zeroSigns & 1, nc = zeroSigns & 2, ntx = zeroSigns & 4, nty = zeroSigns & 8;
  const auto negative = [](std::uint32_t w) { return (w & kSign) != 0; };
  const auto keeps = [&](std::uint32_t w, bool zerosNegative) { return !negativeZero(w) || zerosNegative; };
  return keeps(a, nc != negative(b)) && keeps(b, nb != negative(a)) && keeps(c, nc != negative(d)) &&
         keeps(d, nb != negative(c)) && keeps(tx, (nc != negative(ty)) && ntx) &&
         keeps(ty, (nb != negative(tx)) && nty);
}
}  // namespace

bool StepTransforms::keepsBits(const Affine& u, const Affine& t) {
  const int zeroSigns = zeroSignsOf(u);
  return zeroSigns >= 0 && keptBy(zeroSigns, t);
}

// Nodes are asked for in much the same order every step, so last step's place is mostly right,
// and a node that comes next where it came last time is new in this step: it is taken without a
// search. (Were it there already after all, the tree having changed, it would be there twice with
// the same transform, which changes no answer.)
std::size_t StepTransforms::add(const Node& node, std::size_t& hint) {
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
    if (up.zeroSigns >= 0 && keptBy(up.zeroSigns, t)) {
      i = up.pastSame;
      continue;
    }
    t = up.transform * t;
    i = up.up;
  }
  return t;
}

}  // namespace engine
