#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/Node.h"
#include "engine/render/HeadlessRenderer.h"

using engine::Node;
using engine::PhysicsBody;
using engine::Size;
using engine::Vec2;

namespace {

using TagPair = std::pair<int, int>;

// A running scene with a physics world and a listener that records each begun pair by tags.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsWorldTest() : director_(std::make_unique<engine::HeadlessRenderer>()) {
    director_.runWithScene(scene_);
    listener_ = world().addContactListener(
        [this](engine::PhysicsContact& c) {
          int a = c.nodeA()->getTag(), b = c.nodeB()->getTag();
          begun_.emplace_back(std::min(a, b), std::max(a, b));
          return true;
        },
        0);
  }

  engine::PhysicsWorld& world() { return *scene_->getPhysicsWorld(); }

  // A node centred at pos in its parent, content size `size`, carrying `body` with masks 1.
  std::shared_ptr<Node> place(const std::shared_ptr<Node>& parent, int tag, Vec2 pos, Size size,
                              std::shared_ptr<PhysicsBody> body) {
    auto n = Node::create();
    n->setTag(tag);
    n->setContentSize(size);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(pos);
    parent->addChild(n);
    if (body) {
      body->setCategoryBitmask(1);
      body->setContactTestBitmask(1);
      body->setCollisionBitmask(1);
      n->setPhysicsBody(body);
    }
    return n;
  }
  std::shared_ptr<Node> probe(int tag, Vec2 at) { return place(scene_, tag, at, {2, 2}, PhysicsBody::createCircle(1)); }

  // Pairs begun in the next step, sorted.
  std::vector<TagPair> step() {
    begun_.clear();
    world().step();
    auto out = begun_;
    std::sort(out.begin(), out.end());
    return out;
  }

  engine::Director director_;
  std::shared_ptr<engine::Scene> scene_ = engine::Scene::createWithPhysics();
  std::vector<TagPair> begun_;
  int listener_ = 0;
};

TEST_F(PhysicsWorldTest, BodyFollowsRotationScaleAndEveryParent) {
  // Parent at (300, 300) turned 90 degrees clockwise and scaled 2; the child box (40 x 10, offset
  // 50 to the right of the parent's centre) ends up 100 below the parent as an 20 x 80 upright box.
  auto parent = place(scene_, 1, {300, 300}, {20, 20}, nullptr);
  parent->setRotation(90);
  parent->setScale(2);
  auto child = place(parent, 2, {60, 10}, {40, 10}, PhysicsBody::createBox({40, 10}));

  struct Case {
    Vec2 at;
    bool touches;
  };
  const Case cases[] = {
      {{300, 200}, true},   // the box's centre
      {{300, 165}, true},   // near its far end (80 tall after scaling)
      {{309, 200}, true},   // inside its 20-unit width
      {{300, 150}, false},  // beyond its end
      {{315, 200}, false},  // beyond its width
      {{400, 300}, false},  // where it would sit without the parent's rotation
  };
  int tag = 100;
  for (const auto& c : cases) {
    auto p = probe(tag, c.at);
    auto pairs = step();
    bool touched = std::count(pairs.begin(), pairs.end(), TagPair{2, tag}) == 1;
    EXPECT_EQ(touched, c.touches) << "probe at " << c.at.x << ", " << c.at.y;
    p->removeFromParent();
    ++tag;
  }
}

TEST_F(PhysicsWorldTest, PolygonIsTheHullOfItsPointsInAnyOrder) {
  // A kite given with its wing tips last, plus an inner point that must not matter.
  auto kite = place(scene_, 1, {400, 400}, {100, 200},
                    PhysicsBody::createPolygon({{0, 100}, {0, -100}, {0, 0}, {-50, 20}, {50, 20}}));
  kite->setScale(0.5f);  // 50 x 100 on screen
  struct Case {
    Vec2 at;
    bool touches;
  };
  const Case cases[] = {
      {{400, 448}, true},   // just under the nose
      {{420, 410}, true},   // inside the right wing
      {{424, 446}, false},  // outside, beside the nose, inside the bounding box
      {{376, 360}, false},  // outside, beside the tail
      {{400, 352}, true},   // just above the tail
  };
  int tag = 100;
  for (const auto& c : cases) {
    auto p = probe(tag, c.at);
    auto pairs = step();
    EXPECT_EQ(!pairs.empty(), c.touches) << "probe at " << c.at.x << ", " << c.at.y;
    p->removeFromParent();
    ++tag;
  }
}

TEST_F(PhysicsWorldTest, BeginIsReportedOnceAndAgainAfterSeparation) {
  auto a = place(scene_, 1, {100, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  auto b = place(scene_, 2, {130, 100}, {50, 50}, PhysicsBody::createCircle(25));
  EXPECT_EQ(step(), (std::vector<TagPair>{{1, 2}}));
  EXPECT_TRUE(step().empty());
  b->setPosition(130, 90);  // still overlapping after a move
  EXPECT_TRUE(step().empty());
  b->setPosition(300, 100);
  EXPECT_TRUE(step().empty());
  b->setPosition(120, 100);
  EXPECT_EQ(step(), (std::vector<TagPair>{{1, 2}}));
  // Leaving the scene ends the overlap too; coming back begins it again.
  b->removeFromParent();
  EXPECT_TRUE(step().empty());
  scene_->addChild(b);
  EXPECT_EQ(step(), (std::vector<TagPair>{{1, 2}}));
}

TEST_F(PhysicsWorldTest, OverlapsFarFromTheOriginAreFound) {
  // Two 60-unit boxes, one 37 units above the other (23 units deep in each other), high up the
  // channel: tested in world metres these heights read as "apart".
  int tag = 1;
  for (float y : {3354.11f, 3370.55f, 3395.21f, 100000.0f}) {
    auto low = place(scene_, tag, {300, y}, {60, 60}, PhysicsBody::createBox({60, 60}));
    auto high = place(scene_, tag + 1, {300, y + 37}, {60, 60}, PhysicsBody::createBox({60, 60}));
    // And a pair that only nearly touches there: one unit of air between them.
    auto near = place(scene_, tag + 2, {300, y + 98}, {60, 60}, PhysicsBody::createBox({60, 60}));
    EXPECT_EQ(step(), (std::vector<TagPair>{{tag, tag + 1}})) << "at height " << y;
    for (auto* n : {&low, &high, &near}) (*n)->removeFromParent();
    tag += 3;
  }
}

TEST_F(PhysicsWorldTest, ContactsComeInTheOrderTheBodiesJoined) {
  // Each contact names the body that joined first as A; contacts run by A's, then B's arrival.
  auto c = place(scene_, 3, {100, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  auto a = place(scene_, 1, {110, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  auto b = place(scene_, 2, {120, 100}, {50, 50}, PhysicsBody::createCircle(25));
  std::vector<TagPair> order;
  world().addContactListener(
      [&](engine::PhysicsContact& contact) {
        order.emplace_back(contact.nodeA()->getTag(), contact.nodeB()->getTag());
        return true;
      },
      1);
  world().step();
  EXPECT_EQ(order, (std::vector<TagPair>{{3, 1}, {3, 2}, {1, 2}}));
  // One that leaves the scene for a while keeps its place; a new body joins at the end.
  order.clear();
  c->removeFromParent();
  world().step();
  scene_->addChild(c);
  c->setPhysicsBody(PhysicsBody::createBox({50, 50}));
  c->getPhysicsBody()->setBitmasks(1, 1, 1);
  a->removeFromParent();
  world().step();
  scene_->addChild(a);
  world().step();
  EXPECT_EQ(order, (std::vector<TagPair>{{2, 3}, {1, 2}, {1, 3}}));
}

TEST_F(PhysicsWorldTest, MasksTurnedOnBetweenStillBodiesBeginTheContact) {
  auto a = place(scene_, 1, {100, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  auto b = place(scene_, 2, {120, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  a->getPhysicsBody()->setContactTestBitmask(0);
  b->getPhysicsBody()->setContactTestBitmask(0);
  EXPECT_TRUE(step().empty());
  EXPECT_TRUE(step().empty());
  b->getPhysicsBody()->setContactTestBitmask(1);
  EXPECT_EQ(step(), (std::vector<TagPair>{{1, 2}}));
}

// A filter that hears only pairs with body 1 in them: 2 and 3 touching is never reported, not
// even while 1 begins to touch both, until the filter is taken away (and then it is news).
TEST_F(PhysicsWorldTest, PairsTheFilterTurnsDownAreNeverReported) {
  world().setPairFilter([](const Node& a, const Node& b) { return a.getTag() == 1 || b.getTag() == 1; });
  auto b = place(scene_, 2, {100, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  auto c = place(scene_, 3, {120, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  EXPECT_TRUE(step().empty());
  auto a = place(scene_, 1, {110, 130}, {20, 20}, PhysicsBody::createBox({20, 20}));
  EXPECT_EQ(step(), (std::vector<TagPair>{{1, 2}, {1, 3}}));
  EXPECT_TRUE(step().empty());
  world().setPairFilter(nullptr);
  EXPECT_EQ(step(), (std::vector<TagPair>{{2, 3}}));
  EXPECT_TRUE(step().empty());
}

TEST_F(PhysicsWorldTest, MasksDecideWhichPairsAreReported) {
  struct Case {
    unsigned catA, testA, catB, testB;
    bool reported;
  };
  const Case cases[] = {
      {1, 1, 1, 1, true},  {1, 0, 1, 1, true},  // B listens for A's category
      {1, 2, 2, 0, true},                       // A listens for B's category
      {1, 0, 1, 0, false}, {1, 2, 1, 2, false}, {6, 0, 1, 4, true},
  };
  int tag = 10;
  for (const auto& c : cases) {
    auto a = place(scene_, tag, {100, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
    auto b = place(scene_, tag + 1, {110, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
    a->getPhysicsBody()->setCategoryBitmask(c.catA);
    a->getPhysicsBody()->setContactTestBitmask(c.testA);
    b->getPhysicsBody()->setCategoryBitmask(c.catB);
    b->getPhysicsBody()->setContactTestBitmask(c.testB);
    EXPECT_EQ(!step().empty(), c.reported) << "case with tags " << tag;
    a->removeFromParent();
    b->removeFromParent();
    tag += 2;
  }
}

TEST_F(PhysicsWorldTest, DisabledReplacedAndUnplacedBodiesTouchNothing) {
  auto a = place(scene_, 1, {100, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  auto b = place(scene_, 2, {110, 100}, {50, 50}, PhysicsBody::createBox({50, 50}));
  b->getPhysicsBody()->setEnabled(false);
  EXPECT_TRUE(step().empty());
  // The old body stays registered but is no longer the node's: only the new one counts.
  auto old = b->getPhysicsBody();
  b->setPhysicsBody(PhysicsBody::createBox({4, 4}, {200, 0}));
  old->setEnabled(true);
  EXPECT_TRUE(step().empty());
  b->setPhysicsBody(nullptr);
  EXPECT_TRUE(step().empty());
  auto detached = Node::create();
  detached->setContentSize({50, 50});
  detached->setPhysicsBody(PhysicsBody::createBox({50, 50}));
  EXPECT_TRUE(step().empty());
}

TEST_F(PhysicsWorldTest, CallbacksMayRemoveAndAddBodies) {
  // The plane (1) touches three stars at once; the first contact's handler removes every star and
  // lays a new one on the plane. Removed stars are not reported; the new one begins next step.
  auto plane = place(scene_, 1, {100, 100}, {100, 100}, PhysicsBody::createBox({100, 100}));
  std::vector<std::shared_ptr<Node>> stars;
  for (int i = 0; i < 3; ++i)
    stars.push_back(place(scene_, 10 + i, {80.0f + 20 * i, 100}, {10, 10}, PhysicsBody::createBox({10, 10})));
  int handled = 0;
  world().addContactListener(
      [&](engine::PhysicsContact&) {
        if (handled++ == 0) {
          for (auto& s : stars) s->removeFromParent();
          stars.clear();
          place(scene_, 20, {100, 100}, {10, 10}, PhysicsBody::createBox({10, 10}));
        }
        return true;
      },
      1);
  auto first = step();
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(step(), (std::vector<TagPair>{{1, 20}}));
}

TEST_F(PhysicsWorldTest, ListenersRunByPriorityAndStopHearingOnceRemoved) {
  world().removeContactListener(listener_);
  std::vector<std::string> calls;
  int late = 0, early = 0, stopper = 0;
  late = world().addContactListener(
      [&](engine::PhysicsContact&) {
        calls.push_back("late");
        return true;
      },
      5);
  // The run's handler closes contacts at the first deadly one: later pairs of the step are not heard.
  early = world().addContactListener(
      [&](engine::PhysicsContact&) {
        calls.push_back("early");
        world().removeContactListener(early);
        world().removeContactListener(late);
        return true;
      },
      -5);
  stopper = world().addContactListener(
      [&](engine::PhysicsContact&) {
        calls.push_back("stopper");
        return false;
      },
      0);
  place(scene_, 1, {100, 100}, {100, 100}, PhysicsBody::createBox({100, 100}));
  place(scene_, 2, {100, 100}, {10, 10}, PhysicsBody::createBox({10, 10}));
  place(scene_, 3, {120, 100}, {10, 10}, PhysicsBody::createBox({10, 10}));
  world().step();
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "stopper", "stopper"}));
  EXPECT_TRUE(world().isListening(stopper));
  EXPECT_FALSE(world().isListening(early));
}

TEST_F(PhysicsWorldTest, DegenerateShapesNeverAbort) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<Vec2>> shapes = {
      {},
      {{0, 0}},
      {{0, 0}, {0, 0}, {0, 0}},
      {{-40, 0}, {0, 0}, {40, 0}},                // collinear
      {{0, 0}, {0.1f, 0}, {0, 0.1f}},             // closer than Box2D's weld
      {{0, 0}, {0.2f, -0.1f}, {30, 0}, {0, 30}},  // two corners weld, a triangle remains
      {{0, 0}, {nan, 1}, {1, 1}},
  };
  std::vector<Vec2> many;
  for (int i = 0; i < 40; ++i) many.push_back({30 * std::cos(i * 0.157f), 30 * std::sin(i * 0.157f)});
  auto all = shapes;
  all.push_back(many);
  int tag = 100;
  for (const auto& pts : all) place(scene_, tag++, {300, 300}, {60, 60}, PhysicsBody::createPolygon(pts));
  place(scene_, tag++, {300, 300}, {60, 60}, PhysicsBody::createCircle(0));
  place(scene_, tag++, {300, 300}, {60, 60}, PhysicsBody::createCircle(-3));
  auto flat = place(scene_, tag++, {300, 300}, {60, 60}, PhysicsBody::createBox({60, 60}));
  flat->setScaleY(0);
  auto gone = place(scene_, tag++, {300, 300}, {60, 60}, PhysicsBody::createBox({60, 60}));
  gone->setScale(0);
  auto target = place(scene_, 1, {300, 300}, {20, 20}, PhysicsBody::createBox({20, 20}));

  auto pairs = step();
  std::set<int> touchedTarget;
  for (auto [a, b] : pairs)
    if (a == 1) touchedTarget.insert(b);
  // The collinear points and the flattened box still touch along their line; the welded triangle
  // and the 40-point circle are real shapes; the rest have nothing to touch with.
  EXPECT_EQ(touchedTarget, (std::set<int>{103, 105, 107, 110}));
}

}  // namespace

// Each pair remembers its last few exact tests: a body that comes back to a place it held before
// gets the answer that place had, in or out, and every new touch is reported again.
TEST_F(PhysicsWorldTest, ABodyThatComesBackToEarlierPlacesGetsTheirAnswersAgain) {
  place(scene_, 1, {300, 300}, {40, 40}, PhysicsBody::createBox({40, 40}));
  auto mover = place(scene_, 2, {300, 300}, {10, 10}, PhysicsBody::createBox({10, 10}));
  // Inside, just out of reach, inside elsewhere, far out: four places, visited in turn and back.
  const Vec2 places[] = {{300, 300}, {326, 300}, {310, 310}, {500, 300}};
  const bool inside[] = {true, false, true, false};
  bool wasInside = false;
  for (int visit = 0; visit < 24; ++visit) {
    const int at = (visit * 3 + visit / 4) % 4;
    mover->setPosition(places[at]);
    const auto pairs = step();
    const bool begun = std::count(pairs.begin(), pairs.end(), TagPair{1, 2}) == 1;
    EXPECT_EQ(begun, inside[at] && !wasInside) << "visit " << visit << " at place " << at;
    wasInside = inside[at];
  }
}
