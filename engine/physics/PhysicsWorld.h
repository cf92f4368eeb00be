#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/SnapshotBuffers.h"

namespace engine {

class Node;
class PhysicsWorld;

// A shape that follows its node: given in the node's frame around the centre of its content box,
// carried by the node's world transform (position, rotation, scale, through every parent).
class PhysicsBody {
 public:
  enum class Shape { Box, Circle, Polygon };
  PhysicsBody() = default;
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;
  ~PhysicsBody();
  static std::shared_ptr<PhysicsBody> createBox(Size size, Vec2 offset = {});
  static std::shared_ptr<PhysicsBody> createCircle(float radius, Vec2 offset = {});
  // The convex hull of the points (relative to the content box's centre).
  static std::shared_ptr<PhysicsBody> createPolygon(std::vector<Vec2> points, Vec2 offset = {});

  void setBitmasks(unsigned category, unsigned contactTest, unsigned collision) {
    category_ = category;
    contactTest_ = contactTest;
    collision_ = collision;
  }
  void setCategoryBitmask(unsigned m) { category_ = m; }
  void setContactTestBitmask(unsigned m) { contactTest_ = m; }
  void setCollisionBitmask(unsigned m) { collision_ = m; }
  unsigned getCategoryBitmask() const { return category_; }
  unsigned getContactTestBitmask() const { return contactTest_; }
  unsigned getCollisionBitmask() const { return collision_; }
  void setDynamic(bool d) { dynamic_ = d; }
  bool isDynamic() const { return dynamic_; }
  void setGravityEnable(bool g) { gravity_ = g; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* getNode() const;
  Shape shape() const { return shape_; }
  // The shape's outline in world design units (a polygon; circles give their centre and radius).
  std::vector<Vec2> worldPoints() const;
  float worldRadius() const;
  Vec2 worldCentre() const;

 private:
  friend class Node;
  friend class PhysicsWorld;
  Shape shape_ = Shape::Box;
  std::vector<Vec2> points_;  // box and polygon, relative to the content centre
  float radius_ = 0;
  Vec2 offset_;
  unsigned category_ = 0xFFFFFFFF, contactTest_ = 0, collision_ = 0xFFFFFFFF;
  bool dynamic_ = false, gravity_ = false, enabled_ = true;
  std::weak_ptr<Node> node_;
  Node* owner_ = nullptr;  // what node_ points at, read only while node_ has not expired
  PhysicsWorld* world_ = nullptr;
};

struct PhysicsContact {
  PhysicsBody* bodyA;
  PhysicsBody* bodyB;
  Node* nodeA() const { return bodyA->getNode(); }
  Node* nodeB() const { return bodyB->getNode(); }
};

// Overlap detection only: each step finds the pairs whose masks match and that overlap, and
// reports each pair once when it begins to overlap.
class PhysicsWorld {
 public:
  using ContactCallback = std::function<bool(PhysicsContact&)>;
  // Whether contacts between two bodies' nodes matter to anyone; checked as their bounds meet.
  using PairFilter = bool (*)(const Node& a, const Node& b);
  PhysicsWorld();
  ~PhysicsWorld();
  void addBody(const std::shared_ptr<PhysicsBody>& body);
  // Listeners of lower priority run first; equal ones in the order added.
  int addContactListener(ContactCallback onBegin, int priority);
  // Safe from inside a callback: a removed listener hears no further contact.
  void removeContactListener(int id);
  bool isListening(int id) const;
  // Pairs turned down are never tested nor reported, for listeners that would ignore them (the
  // bodies' masks still apply to the rest); nullptr, the default, turns none down. A pair let in
  // again is news: touching then, it is reported.
  void setPairFilter(PairFilter filter);
  // Reports the pairs that began to overlap since the last step, A's category matching B's
  // contact-test mask or B's matching A's. Degenerate shapes never abort: a hull with no area
  // touches along its longest chord, one with no length touches nothing.
  void step();
  std::size_t bodyCount() const;

 private:
  friend class PhysicsBody;
  // The callback is shared, so a snapshot of the listeners copies no closure.
  struct Listener {
    int id;
    int priority;
    std::shared_ptr<const ContactCallback> cb;
  };
  struct State;
  void forget(PhysicsBody* body);
  void dispatch(PhysicsContact& contact);
  std::unique_ptr<State> state_;
  std::vector<Listener> listeners_;
  SnapshotBuffers<Listener> listenerSnapshots_;
  int nextListener_ = 1;
};

}  // namespace engine
