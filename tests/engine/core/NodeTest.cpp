/*
 * Covers three promises of the node tree: a parent owns its children, positions pass through every
 * parent's transform, and a picture that cannot be found still gives a usable sprite.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"

using namespace engine;

TEST(Nodes, WeakReferencesSeeRemovedViewsDie) {
  EngineFixture f;
  auto parent = Node::create();
  f.scene->addChild(parent);
  std::weak_ptr<Node> child;
  {
    auto c = Node::create();
    child = c;
    // Once the block ends, the parent's reference is the one that keeps the child alive.
    parent->addChild(c, 0, 7);
  }
  ASSERT_FALSE(child.expired());
  EXPECT_EQ(parent->getChildByTag(7), child.lock());
  parent->removeAllChildren();
  EXPECT_TRUE(child.expired());
}

TEST(Nodes, WorldTransformThroughParentsWithClockwiseRotation) {
  EngineFixture f;
  auto parent = Node::create();
  parent->setPosition(100, 100);
  parent->setRotation(90);  // clockwise: local +y points to world +x
  parent->setScale(2);
  auto child = Node::create();
  child->setPosition(0, 10);
  parent->addChild(child);
  // The child's (0, 10) is scaled to (0, 20), turned clockwise to (20, 0) and moved by the
  // parent's (100, 100), giving (120, 100).
  Vec2 w = child->convertToWorldSpace({0, 0});
  EXPECT_NEAR(w.x, 120, 1e-3);
  EXPECT_NEAR(w.y, 100, 1e-3);
  Vec2 back = child->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST(Nodes, MissingPictureIsAPlaceholderReportedOnce) {
  EngineFixture f;
  std::vector<std::string> missing;
  // The observer must be in place before the first sprite asks for the picture, because the second
  // request for the same path is not reported again.
  f.director.getTextureCache().setMissingObserver([&](const std::string& p) { missing.push_back(p); });
  auto a = Sprite::create("No/such/picture.png");
  auto b = Sprite::create("No/such/picture.png");
  ASSERT_TRUE(a->getTexture());
  EXPECT_TRUE(a->getTexture()->placeholder);
  EXPECT_GT(a->getContentSize().width, 0);
  EXPECT_EQ(missing, (std::vector<std::string>{"No/such/picture.png"}));
}
