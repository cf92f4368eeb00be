#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/ErrorHandler.h"
#include "engine/core/Node.h"
#include "engine/physics/StepTransforms.h"

namespace engine {
namespace {
constexpr float kUnitsPerMetre = 100.0f;

b2Vec2 metres(Vec2 p) { return {p.x / kUnitsPerMetre, p.y / kUnitsPerMetre}; }

// Points closer than this are one point (Box2D itself welds below 0.0025 m and aborts when fewer
// than three distinct points or no area remain, so we decide before it does).
constexpr float kWeldMetres = 0.003f;
constexpr float kMinDoubleArea = 1e-6f;

bool finite(b2Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Points in hull order (either winding).
float doubleArea(const b2Vec2* pts, int n) {
  float area2 = 0;
  for (int i = 0; i < n; ++i) area2 += b2Cross(pts[i], pts[(i + 1) % n]);
  return std::fabs(area2);
}

// The two points farthest apart: what is left of a hull with no area.
std::pair<b2Vec2, b2Vec2> longestChord(const b2Vec2* pts, int n) {
  std::pair<b2Vec2, b2Vec2> best{pts[0], pts[1]};
  float bestLen = -1;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (float d = b2DistanceSquared(pts[i], pts[j]); d > bestLen) {
        bestLen = d;
        best = {pts[i], pts[j]};
      }
  return best;
}

// A body's shape in metres, around the centre of its content box on the world's axes: the
// node's rotation and scale are in the points, its position in the transform. Shapes carry no
// skin, so overlaps are exact.
struct LocalShape {
  enum class Kind { Polygon, Circle, Segment } kind = Kind::Polygon;
  b2PolygonShape poly;
  b2CircleShape circle;
  b2EdgeShape edge;
  b2AABB bounds{};  // around the centre
  const b2Shape& shape() const {
    switch (kind) {
      case Kind::Circle: return circle;
      case Kind::Segment: return edge;
      default: return poly;
    }
  }
};

// The rotation, scale and skew that carry the body's points onto the world's axes.
struct Linear {
  float a = NAN, b = NAN, c = NAN, d = NAN;
  bool operator==(const Linear& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
  b2Vec2 apply(Vec2 p) const { return metres({a * p.x + c * p.y, b * p.x + d * p.y}); }
};

// False when the body has nothing that can touch anything (no area and no length, or a transform
// that is not finite).
bool buildShape(const PhysicsBody& body, const std::vector<Vec2>& points, float radius, const Linear& l,
                LocalShape& out) {
  b2Transform identity;
  identity.SetIdentity();
  if (body.shape() == PhysicsBody::Shape::Circle) {
    out.kind = LocalShape::Kind::Circle;
    out.circle.m_p.SetZero();
    const float sx = std::sqrt(l.a * l.a + l.b * l.b), sy = std::sqrt(l.c * l.c + l.d * l.d);
    out.circle.m_radius = radius * (sx + sy) / 2 / kUnitsPerMetre;
    if (!std::isfinite(out.circle.m_radius) || out.circle.m_radius <= 0) return false;
    out.circle.ComputeAABB(&out.bounds, identity, 0);
    return true;
  }
  b2Vec2 pts[b2_maxPolygonVertices];
  int count = 0;
  for (Vec2 p : points) {
    const b2Vec2 q = l.apply(p);
    if (!finite(q)) return false;
    const bool unique =
        std::none_of(pts, pts + count, [&](b2Vec2 o) { return b2DistanceSquared(q, o) < kWeldMetres * kWeldMetres; });
    if (unique) pts[count++] = q;
  }
  if (count >= 3 && doubleArea(pts, count) > kMinDoubleArea) {
    out.kind = LocalShape::Kind::Polygon;
    out.poly.Set(pts, count);
    out.poly.m_radius = 0;
    out.poly.ComputeAABB(&out.bounds, identity, 0);
    return true;
  }
  if (count < 2) return false;
  // Flattened (a scale of 0 on one axis, or collinear points): it still touches along its line.
  auto [a, b] = longestChord(pts, count);
  out.kind = LocalShape::Kind::Segment;
  out.edge.SetTwoSided(a, b);
  out.edge.m_radius = 0;
  out.edge.ComputeAABB(&out.bounds, identity, 0);
  return true;
}
}  // namespace

std::shared_ptr<PhysicsBody> PhysicsBody::createBox(Size size, Vec2 offset) {
  auto b = std::make_shared<PhysicsBody>();
  b->shape_ = Shape::Box;
  float hw = size.width / 2, hh = size.height / 2;
  b->points_ = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  b->offset_ = offset;
  return b;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, Vec2 offset) {
  auto b = std::make_shared<PhysicsBody>();
  b->shape_ = Shape::Circle;
  b->radius_ = radius;
  b->offset_ = offset;
  return b;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createPolygon(std::vector<Vec2> points, Vec2 offset) {
  auto b = std::make_shared<PhysicsBody>();
  b->shape_ = Shape::Polygon;
  b->offset_ = offset;
  // A point that is not a number makes the outline meaningless: such a body touches nothing.
  if (!std::all_of(points.begin(), points.end(), [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
    return b;
  // Hull (monotone chain), so any point order works and inner points drop out.
  std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 c) { return a.x < c.x || (a.x == c.x && a.y < c.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 c) { return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x); };
  std::vector<Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size(), t = k + 1; i-- > 1;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);
  while (hull.size() > b2_maxPolygonVertices) {
    // Drop the vertex whose removal loses the least area.
    std::size_t best = 0;
    float bestArea = 1e30f;
    for (std::size_t i = 0; i < hull.size(); ++i) {
      Vec2 a = hull[(i + hull.size() - 1) % hull.size()], m = hull[i], c = hull[(i + 1) % hull.size()];
      float area = std::fabs(cross(a, m, c));
      if (area < bestArea) {
        bestArea = area;
        best = i;
      }
    }
    hull.erase(hull.begin() + static_cast<long>(best));
  }
  b->points_ = hull;
  return b;
}

Node* PhysicsBody::getNode() const { return node_.lock().get(); }

namespace {
// From the body's frame (around the centre of its node's content box) to the node's.
Affine contentCentre(const Node& n, Vec2 offset) {
  Size s = n.getContentSize();
  Affine shift;
  shift.tx = s.width / 2 + offset.x;
  shift.ty = s.height / 2 + offset.y;
  return shift;
}
Affine centreToWorld(const Node& n, Vec2 offset) { return n.nodeToWorldTransform() * contentCentre(n, offset); }
}  // namespace

std::vector<Vec2> PhysicsBody::worldPoints() const {
  auto n = node_.lock();
  if (!n) return {};
  Affine t = centreToWorld(*n, offset_);
  std::vector<Vec2> out;
  for (Vec2 p : points_) out.push_back(t.apply(p));
  return out;
}

Vec2 PhysicsBody::worldCentre() const {
  auto n = node_.lock();
  return n ? centreToWorld(*n, offset_).apply({0, 0}) : Vec2{};
}

float PhysicsBody::worldRadius() const {
  auto n = node_.lock();
  if (!n) return 0;
  Affine t = centreToWorld(*n, offset_);
  float sx = std::sqrt(t.a * t.a + t.b * t.b), sy = std::sqrt(t.c * t.c + t.d * t.d);
  return radius_ * (sx + sy) / 2;
}

// A body as the world sees it in one step. Entries keep the order in which bodies joined, which
// is the order contacts are reported in.
//
// The broad phase sorts and sweeps along y: the course scrolls as one, so the order barely changes
// from step to step and the insertion sort that keeps it is close to a single pass, with no
// rebuilding waves when many bodies cross a cell or margin at once.
struct PhysicsWorld::State {
  struct Pair;
  struct Entry {
    PhysicsBody* body = nullptr;  // null once the body has left
    unsigned long long joined = 0;
    bool placed = false;  // in the sweep, with a shape and bounds
    bool moved = false;
    unsigned long long shapeBuilt = 0;  // changes whenever the shape is built again
    std::size_t ancestryHint = 0;       // for the step's transforms
    std::size_t order = 0;              // its place among the entries in this step
    Vec2 origin;                        // the content box's centre, world design units
    Linear linear;
    LocalShape shape;
    b2AABB aabb{};  // world metres, widened a little so that rounding never parts touching bounds
    // The pairs whose bounds overlap in which it is A (joined first), in the order the sweep met
    // their Bs.
    std::vector<Pair> pairs;
    std::vector<Pair> lastPairs;  // last step's, while this step's are made
    std::vector<Entry*> found;    // this step's Bs, in the order the sweep met them
  };
  struct Pair {
    Entry* a = nullptr;  // joined first
    Entry* b = nullptr;
    bool touching = false;
    // The last exact tests, newest first, with what they were given: B's place in A's frame and
    // the shapes they met (by when these were built). The same inputs give the same answer, bit
    // for bit, so a pair is tested again only for a placement none of them had: a pair that
    // moved as one keeps its answer, and one whose offset only wavers between neighbouring floats
    // (both bodies moved by the same shift, each rounded) mostly finds it among the last few.
    struct Tested {
      b2Vec2 offset;
      bool touching;
    };
    std::array<Tested, 3> recent{};
    std::uint8_t recentCount = 0;
    unsigned long long shapeA = 0, shapeB = 0;
  };
  struct Begun {
    Entry* a;
    Entry* b;
  };
  static constexpr float kBoundsSlackMetres = 0.01f;

  std::vector<std::unique_ptr<Entry>> entries;
  unsigned long long nextJoined = 1;
  std::vector<Entry*> sweep;  // placed entries by the bottom of their bounds
  std::vector<Begun> begun;
  unsigned long long nextShapeBuilt = 1;

  StepTransforms transforms;
  PairFilter pairFilter = nullptr;

  static bool inWorld(const PhysicsBody& b) {
    return b.enabled_ && !b.node_.expired() && b.owner_->isRunning() && b.owner_->getPhysicsBody().get() == &b;
  }

  // Out of the broad phase until it is placed again: its pairs go, so touching again is news.
  void unplace(Entry& e) {
    if (!e.placed) return;
    e.placed = false;
    sweep.erase(std::find(sweep.begin(), sweep.end(), &e));
    e.pairs.clear();
    for (Entry* other : sweep) std::erase_if(other->pairs, [&](const Pair& p) { return p.b == &e; });
  }

  // Places the body for this step; false when it is out of the world or touches nothing.
  bool place(Entry& e) {
    const PhysicsBody& b = *e.body;
    if (!inWorld(b)) return false;
    const Affine t = transforms.worldOf(*b.owner_, e.ancestryHint) * contentCentre(*b.owner_, b.offset_);
    const Vec2 origin{t.tx, t.ty};
    const Linear linear{t.a, t.b, t.c, t.d};
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
    e.moved = !e.placed || !(origin == e.origin) || !(linear == e.linear);
    if (!e.moved) return true;
    if (!e.placed || !(linear == e.linear)) {
      e.linear = linear;
      e.shapeBuilt = nextShapeBuilt++;
      if (!buildShape(b, b.points_, b.radius_, linear, e.shape)) {
        e.linear = {};
        return false;
      }
    }
    e.origin = origin;
    const b2Vec2 at = metres(origin), slack{kBoundsSlackMetres, kBoundsSlackMetres};
    e.aabb = {e.shape.bounds.lowerBound + at - slack, e.shape.bounds.upperBound + at + slack};
    if (!e.placed) {
      e.placed = true;
      sweep.push_back(&e);
    }
    return true;
  }

  // Bodies whose masks match, A's category B's contact-test mask or B's A's: no other pair is
  // reported, so none other is made.
  static bool mayTouch(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.category_ & b.contactTest_) || (b.category_ & a.contactTest_);
  }

  // Every pair whose bounds overlap, whose masks match and that the filter lets in, carrying over
  // what was known of it last step.
  void findPairs() {
    // Nearly sorted already: an insertion sort is one pass plus the few moves that happened.
    for (std::size_t i = 1; i < sweep.size(); ++i)
      for (std::size_t j = i; j > 0 && sweep[j]->aabb.lowerBound.y < sweep[j - 1]->aabb.lowerBound.y; --j)
        std::swap(sweep[j], sweep[j - 1]);
    for (Entry* e : sweep) e->found.clear();
    for (std::size_t i = 0; i < sweep.size(); ++i) {
      const b2AABB& box = sweep[i]->aabb;
      for (std::size_t j = i + 1; j < sweep.size() && sweep[j]->aabb.lowerBound.y <= box.upperBound.y; ++j) {
        const b2AABB& other = sweep[j]->aabb;
        if (other.lowerBound.x > box.upperBound.x || other.upperBound.x < box.lowerBound.x) continue;
        if (!mayTouch(*sweep[i]->body, *sweep[j]->body)) continue;
        if (pairFilter && !pairFilter(*sweep[i]->body->owner_, *sweep[j]->body->owner_)) continue;
        if (sweep[i]->joined < sweep[j]->joined)
          sweep[i]->found.push_back(sweep[j]);
        else
          sweep[j]->found.push_back(sweep[i]);
      }
    }
    // A pair keeps its place in its A's list while the sweep meets its B at the same place, as it
    // mostly does; the lists are rebuilt only where the sweep met another B.
    for (Entry* e : sweep) {
      const auto& found = e->found;
      const bool same =
          found.size() == e->pairs.size() && std::equal(found.begin(), found.end(), e->pairs.begin(),
                                                        [](const Entry* b, const Pair& p) { return p.b == b; });
      if (same) continue;
      e->lastPairs.swap(e->pairs);
      e->pairs.clear();
      for (Entry* b : found) {
        auto known = std::find_if(e->lastPairs.begin(), e->lastPairs.end(), [b](const Pair& p) { return p.b == b; });
        if (known != e->lastPairs.end()) {
          e->pairs.push_back(*known);
        } else {
          Pair& p = e->pairs.emplace_back();
          p.a = e;
          p.b = b;
        }
      }
    }
  }

  // The exact test, one shape in the frame of the other: far from the origin, world coordinates
  // lose the bits that tell touching from not. Polygons and circles go through the separating-axis
  // routines (cheaper than a distance query for shapes sunk into each other); a flattened shape
  // through the distance query.
  static b2Vec2 offsetOf(const Entry& a, const Entry& b) { return metres(b.origin - a.origin); }
  static bool sameBits(b2Vec2 p, b2Vec2 q) {
    return std::memcmp(&p.x, &q.x, sizeof p.x) == 0 && std::memcmp(&p.y, &q.y, sizeof p.y) == 0;
  }
  static bool overlap(const Entry& a, const Entry& b, b2Vec2 offset) {
    b2Transform xfA, xfB;
    xfA.SetIdentity();
    xfB.Set(offset, 0);
    const b2AABB boundsB{b.shape.bounds.lowerBound + xfB.p, b.shape.bounds.upperBound + xfB.p};
    if (!b2TestOverlap(a.shape.bounds, boundsB)) return false;
    using Kind = LocalShape::Kind;
    const Kind ka = a.shape.kind, kb = b.shape.kind;
    b2Manifold m;
    m.pointCount = 0;
    if (ka == Kind::Polygon && kb == Kind::Polygon)
      b2CollidePolygons(&m, &a.shape.poly, xfA, &b.shape.poly, xfB);
    else if (ka == Kind::Circle && kb == Kind::Circle)
      b2CollideCircles(&m, &a.shape.circle, xfA, &b.shape.circle, xfB);
    else if (ka == Kind::Polygon && kb == Kind::Circle)
      b2CollidePolygonAndCircle(&m, &a.shape.poly, xfA, &b.shape.circle, xfB);
    else if (ka == Kind::Circle && kb == Kind::Polygon)
      b2CollidePolygonAndCircle(&m, &b.shape.poly, xfB, &a.shape.circle, xfA);
    else
      return b2TestOverlap(&a.shape.shape(), 0, &b.shape.shape(), 0, xfA, xfB);
    return m.pointCount > 0;
  }

  // The exact answer for the pair as it is placed now: from its recent tests when one was given
  // the same, else from a new test.
  static bool touchingNow(Pair& p) {
    if (p.a->shapeBuilt != p.shapeA || p.b->shapeBuilt != p.shapeB) {
      p.recentCount = 0;
      p.shapeA = p.a->shapeBuilt;
      p.shapeB = p.b->shapeBuilt;
    }
    const b2Vec2 offset = offsetOf(*p.a, *p.b);
    const auto recent = p.recent.begin(), recentEnd = recent + static_cast<std::ptrdiff_t>(p.recentCount);
    auto same = std::find_if(recent, recentEnd, [&](const Pair::Tested& t) { return sameBits(t.offset, offset); });
    if (same == recentEnd) {
      if (p.recentCount < p.recent.size()) ++p.recentCount;
      same = recent + static_cast<std::ptrdiff_t>(p.recentCount) - 1;
      *same = {offset, overlap(*p.a, *p.b, offset)};
    }
    std::rotate(recent, same, same + 1);  // the newest first
    return recent->touching;
  }

  void narrowPhase() {
    begun.clear();
    for (auto& e : entries) {
      for (Pair& p : e->pairs) {
        const bool wasTouching = p.touching;
        if (p.a->moved || p.b->moved || p.recentCount == 0) p.touching = touchingNow(p);
        if (p.touching && !wasTouching) begun.push_back({p.a, p.b});
      }
    }
    // Reported in the order the bodies joined: by A, then by B.
    std::sort(begun.begin(), begun.end(), [](const Begun& x, const Begun& y) {
      return x.a->order != y.a->order ? x.a->order < y.a->order : x.b->order < y.b->order;
    });
  }
};

PhysicsBody::~PhysicsBody() {
  if (world_) world_->forget(this);
}

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& e : state_->entries)
    if (e->body) e->body->world_ = nullptr;
}

void PhysicsWorld::addBody(const std::shared_ptr<PhysicsBody>& body) {
  if (!body || body->world_ == this) return;
  if (body->world_) body->world_->forget(body.get());
  body->world_ = this;
  auto entry = std::make_unique<State::Entry>();
  entry->body = body.get();
  entry->joined = state_->nextJoined++;
  state_->entries.push_back(std::move(entry));
}

// The entry stays (a step may be reporting its contacts) until the next step sweeps it away.
void PhysicsWorld::forget(PhysicsBody* body) {
  body->world_ = nullptr;
  for (auto& e : state_->entries)
    if (e->body == body) {
      state_->unplace(*e);
      e->body = nullptr;
    }
}
int PhysicsWorld::addContactListener(ContactCallback cb, int priority) {
  int id = nextListener_++;
  Listener l{id, priority, cb ? std::make_shared<const ContactCallback>(std::move(cb)) : nullptr};
  auto pos = std::upper_bound(listeners_.begin(), listeners_.end(), l,
                              [](const Listener& a, const Listener& b) { return a.priority < b.priority; });
  listeners_.insert(pos, std::move(l));
  return id;
}

bool PhysicsWorld::isListening(int id) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
}

void PhysicsWorld::removeContactListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void PhysicsWorld::setPairFilter(PairFilter filter) { state_->pairFilter = filter; }

std::size_t PhysicsWorld::bodyCount() const {
  return std::count_if(state_->entries.begin(), state_->entries.end(),
                       [](const auto& e) { return e->body && !e->body->node_.expired(); });
}

void PhysicsWorld::step() {
  State& s = *state_;
  // A body whose node is gone has left the world for good.
  for (auto& e : s.entries)
    if (e->body && e->body->node_.expired()) forget(e->body);
  s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), [](const auto& e) { return !e->body; }),
                  s.entries.end());
  for (std::size_t i = 0; i < s.entries.size(); ++i) s.entries[i]->order = i;
  s.transforms.clear();
  for (auto& e : s.entries)
    if (!s.place(*e)) s.unplace(*e);
  s.findPairs();
  s.narrowPhase();
  // Entries outlive this loop even when a callback removes their body (the next step sweeps them).
  for (std::size_t i = 0; i < s.begun.size(); ++i) {
    PhysicsBody *a = s.begun[i].a->body, *b = s.begun[i].b->body;
    // A callback may have removed, disabled or replaced either body since the step began.
    if (!a || !b || !State::inWorld(*a) || !State::inWorld(*b)) continue;
    // Both stay alive until every listener has heard of this contact.
    const std::shared_ptr<Node> nodes[2] = {a->node_.lock(), b->node_.lock()};
    const std::shared_ptr<PhysicsBody> bodies[2] = {nodes[0]->getPhysicsBody(), nodes[1]->getPhysicsBody()};
    PhysicsContact c{a, b};
    dispatch(c);
  }
}

void PhysicsWorld::dispatch(PhysicsContact& c) {
  for (const auto& l : listenerSnapshots_.take(listeners_)) {
    // One removed by an earlier callback hears nothing more, even in this step.
    if (!l.cb || !isListening(l.id)) continue;
    bool goOn = true;
    invokeGuarded([&] { goOn = (*l.cb)(c); });
    if (!goOn) break;
  }
}

}  // namespace engine
