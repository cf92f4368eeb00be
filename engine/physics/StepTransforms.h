#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

// Nodes' world transforms for one physics step, bit for bit what Node::nodeToWorldTransform()
// gives: each node above a body has its transform taken once per step (the bodies of one course
// object share their parents, and every parent shares the layers above), and a product by a
// parent that is the identity is left out wherever it would give back the same bits.
class StepTransforms {
 public:
  // At the start of a step: the tree may have moved since the last one.
  void clear() {
    previous_.swap(ancestors_);
    ancestors_.clear();
  }
  // hint: where this node's parent was found last time (kept by the caller from step to step),
  // so a tree that did not change is looked up without a search.
  Affine worldOf(const Node& node, std::size_t& hint);

  // Whether u * t gives back t bit for bit, by a rule cheap enough for every body in every step:
  // u is the identity up to the signs of its zeros, t is finite, and no -0 of t meets a zero of
  // the other sign (which the sum would turn into +0).
  static bool keepsBits(const Affine& u, const Affine& t);

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Ancestor {
    const Node* node;
    Affine transform;      // to its parent's frame
    int zeroSigns;         // the signs of its zeros when it is the identity up to them, else -1
    std::size_t up;        // its parent's place, or kNone
    std::size_t pastSame;  // for an identity, the first place above it and the same identities over it
  };
  std::size_t placeOf(const Node& node, std::size_t& hint) {
    return hint < ancestors_.size() && ancestors_[hint].node == &node ? hint : add(node, hint);
  }
  // Its place when it is not where the hint says: found, or taken now.
  std::size_t add(const Node& node, std::size_t& hint);
  std::vector<Ancestor> ancestors_;
  std::vector<Ancestor> previous_;  // last step's, whose order this step's mostly repeats
};

}  // namespace engine
