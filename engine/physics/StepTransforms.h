#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

// Nodes' world transforms for one physics step, bit for bit what Node::nodeToWorldTransform()
// gives: each parent's chain of transforms is taken once per step (the bodies of one course
// object share their parents), and a product by a parent that is the identity is left out
// wherever it would give back the same bits.
class StepTransforms {
 public:
  // At the start of a step: the tree may have moved since the last one.
  void clear();
  // hint: where this node's parent was found last time (kept by the caller from step to step),
  // so a tree that did not change is looked up without a search.
  Affine worldOf(const Node& node, std::size_t& hint);

  // Whether u * t gives back t bit for bit, by a rule cheap enough for every body in every step:
  // u is the identity up to the signs of its zeros, t is finite, and no -0 of t meets a zero of
  // the other sign (which the sum would turn into +0).
  static bool keepsBits(const Affine& u, const Affine& t);

 private:
  struct Ancestor {
    Affine transform;
    int zeroSigns;  // the signs of its zeros when it is the identity up to them, else -1
  };
  struct Ancestry {
    const Node* parent;
    std::size_t first, count;  // in ancestors_, nearest parent first
  };
  const Ancestry& ancestryOf(const Node* parent, std::size_t& hint);
  std::vector<Ancestry> ancestries_;
  std::vector<Ancestor> ancestors_;
};

}  // namespace engine
