#include "engine/physics/StepTransforms.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

using engine::Affine;
using engine::Node;
using engine::StepTransforms;

namespace {

bool sameBits(const Affine& x, const Affine& y) {
  const float xs[] = {x.a, x.b, x.c, x.d, x.tx, x.ty}, ys[] = {y.a, y.b, y.c, y.d, y.tx, y.ty};
  for (int i = 0; i < 6; ++i)
    if (std::bit_cast<std::uint32_t>(xs[i]) != std::bit_cast<std::uint32_t>(ys[i])) return false;
  return true;
}

bool finite(const Affine& t) {
  for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

// The rule that lets a product be left out, checked against the product itself: for every
// identity whose zeros carry any signs and every transform built from zeros of both signs, ones,
// other numbers and values that are not finite, a product said to keep the bits keeps them, and
// for finite transforms the rule misses none that would.
TEST(StepTransforms, AProductIsLeftOutExactlyWhereItKeepsEveryBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, 1e-45f, inf, nan};
  long long kept = 0;
  for (int signs = 0; signs < 16; ++signs) {
    auto zero = [&](int bit) { return (signs >> bit) & 1 ? -0.0f : 0.0f; };
    const Affine u{1, zero(0), zero(1), 1, zero(2), zero(3)};
    for (float a : values)
      for (float b : values)
        for (float c : values)
          for (float d : values)
            for (float tx : values)
              for (float ty : values) {
                const Affine t{a, b, c, d, tx, ty};
                const bool keeps = sameBits(u * t, t);
                const bool said = StepTransforms::keepsBits(u, t);
                if (said) ++kept;
                ASSERT_FALSE(said && !keeps) << "signs " << signs;
                if (finite(t)) {
                  ASSERT_EQ(said, keeps) << "signs " << signs;
                }
              }
  }
  EXPECT_GT(kept, 0);
  // Anything but the identity is multiplied.
  EXPECT_FALSE(StepTransforms::keepsBits(Affine{1, 0, 0, 1, 3, 0}, Affine{}));
  EXPECT_FALSE(StepTransforms::keepsBits(Affine{-1, 0, 0, 1, 0, 0}, Affine{}));
}

// A tree like the run's (layers that are identities with a -0 from a rotation of 0, objects
// that move, bodies turned, mirrored, flattened or far away), the same transforms bit for bit
// as a walk up the tree, step after step, with parents shared and nodes moved between steps.
TEST(StepTransforms, WorldTransformsAreTheNodesOwnBitForBit) {
  auto root = Node::create();
  auto scaled = Node::create();
  scaled->setScale(0.75f);
  scaled->setRotation(12.5f);
  root->addChild(scaled);
  std::vector<std::shared_ptr<Node>> layers{Node::create(), Node::create(), Node::create()};
  scaled->addChild(layers[0]);
  layers[0]->addChild(layers[1]);
  layers[1]->addChild(layers[2]);

  struct Body {
    float x, y, rotation, scaleX, scaleY;
  };
  const Body bodies[] = {
      {0, 0, 0, 1, 1},        {10.3f, -7.1f, 90, 1, 1}, {-0.0f, 3, 180, -1, 1}, {5, 5, 33.3f, 0, 1},
      {1e6f, -1e6f, 0, 1, 1}, {2, 3, -270, 2, -0.5f},   {0, 0, 0, -0.0f, 1},
  };
  std::vector<std::shared_ptr<Node>> leaves;
  for (int object = 0; object < 3; ++object) {
    auto holder = Node::create();
    holder->setPosition(100.0f * object + 0.1f, -50.0f * object);
    holder->setContentSize({40, 20});
    holder->setAnchorPoint({0.5f, 0.5f});
    layers[object == 2 ? 0 : 2]->addChild(holder);
    for (const Body& b : bodies) {
      auto leaf = Node::create();
      leaf->setPosition(b.x, b.y);
      leaf->setRotation(b.rotation);
      leaf->setScaleX(b.scaleX);
      leaf->setScaleY(b.scaleY);
      leaf->setContentSize({8, 6});
      leaf->setAnchorPoint({0.5f, 0.5f});
      holder->addChild(leaf);
      leaves.push_back(leaf);
    }
  }
  leaves.push_back(layers[1]);  // a body on a layer itself

  StepTransforms transforms;
  std::vector<std::size_t> hints(leaves.size(), 0);
  for (int step = 0; step < 4; ++step) {
    transforms.clear();
    for (std::size_t i = 0; i < leaves.size(); ++i)
      ASSERT_TRUE(sameBits(transforms.worldOf(*leaves[i], hints[i]), leaves[i]->nodeToWorldTransform()))
          << "step " << step << ", node " << i;
    // The course moves between steps; once a layer turns as well.
    for (auto& holder : layers[2]->getChildren())
      holder->setPosition(holder->getPosition() + engine::Vec2{0.37f, -3.1f});
    if (step == 1) layers[1]->setRotation(-0.0f);
    if (step == 2) layers[1]->setRotation(45);
  }
}
