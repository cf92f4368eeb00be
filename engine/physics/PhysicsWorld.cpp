#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorHandler.h"
#include "engine/core/Node.h"

namespace engine {
namespace {
constexpr float kUnitsPerMetre = 100.0f;
unsigned long long nextBodyId = 1;

b2Vec2 metres(Vec2 p) { return {p.x / kUnitsPerMetre, p.y / kUnitsPerMetre}; }

// Points closer than this are one point (Box2D itself welds below 0.0025 m and aborts when fewer
// than three distinct points or no area remain, so we decide before it does).
constexpr float kWeldMetres = 0.003f;
constexpr float kMinDoubleArea = 1e-6f;

bool finite(b2Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::vector<b2Vec2> welded(const std::vector<b2Vec2>& pts) {
  std::vector<b2Vec2> out;
  for (b2Vec2 p : pts) {
    bool unique = std::none_of(out.begin(), out.end(), [&](b2Vec2 q) {
      return b2DistanceSquared(p, q) < kWeldMetres * kWeldMetres;
    });
    if (unique) out.push_back(p);
  }
  return out;
}

// Points in hull order (either winding).
float doubleArea(const std::vector<b2Vec2>& pts) {
  float area2 = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) area2 += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
  return std::fabs(area2);
}

// The two points farthest apart: what is left of a hull with no area.
std::pair<b2Vec2, b2Vec2> longestChord(const std::vector<b2Vec2>& pts) {
  std::pair<b2Vec2, b2Vec2> best{pts[0], pts[1]};
  float bestLen = -1;
  for (std::size_t i = 0; i < pts.size(); ++i)
    for (std::size_t j = i + 1; j < pts.size(); ++j)
      if (float d = b2DistanceSquared(pts[i], pts[j]); d > bestLen) {
        bestLen = d;
        best = {pts[i], pts[j]};
      }
  return best;
}

// A body's shape in world metres. Shapes carry no skin, so overlaps are exact.
struct WorldShape {
  enum class Kind { Polygon, Circle, Segment } kind = Kind::Polygon;
  b2PolygonShape poly;
  b2CircleShape circle;
  b2EdgeShape edge;
  b2AABB aabb;
  const b2Shape& shape() const {
    switch (kind) {
      case Kind::Circle: return circle;
      case Kind::Segment: return edge;
      default: return poly;
    }
  }
};

// False when the body has nothing that can touch anything (no area and no length, or a transform
// that is not finite).
bool buildShape(const PhysicsBody& body, WorldShape& out) {
  b2Transform identity;
  identity.SetIdentity();
  if (body.shape() == PhysicsBody::Shape::Circle) {
    out.kind = WorldShape::Kind::Circle;
    out.circle.m_p = metres(body.worldCentre());
    out.circle.m_radius = body.worldRadius() / kUnitsPerMetre;
    if (!finite(out.circle.m_p) || !std::isfinite(out.circle.m_radius) || out.circle.m_radius <= 0) return false;
    out.circle.ComputeAABB(&out.aabb, identity, 0);
    return true;
  }
  std::vector<b2Vec2> pts;
  for (Vec2 p : body.worldPoints()) pts.push_back(metres(p));
  if (!std::all_of(pts.begin(), pts.end(), finite)) return false;
  pts = welded(pts);
  if (pts.size() >= 3 && doubleArea(pts) > kMinDoubleArea) {
    out.kind = WorldShape::Kind::Polygon;
    out.poly.Set(pts.data(), static_cast<int32>(pts.size()));
    out.poly.m_radius = 0;
    out.poly.ComputeAABB(&out.aabb, identity, 0);
    return true;
  }
  if (pts.size() < 2) return false;
  // Flattened (a scale of 0 on one axis, or collinear points): it still touches along its line.
  auto [a, b] = longestChord(pts);
  out.kind = WorldShape::Kind::Segment;
  out.edge.SetTwoSided(a, b);
  out.edge.m_radius = 0;
  out.edge.ComputeAABB(&out.aabb, identity, 0);
  return true;
}
}  // namespace

std::shared_ptr<PhysicsBody> PhysicsBody::createBox(Size size, Vec2 offset) {
  auto b = std::make_shared<PhysicsBody>();
  b->shape_ = Shape::Box;
  float hw = size.width / 2, hh = size.height / 2;
  b->points_ = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  b->offset_ = offset;
  b->id_ = nextBodyId++;
  return b;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, Vec2 offset) {
  auto b = std::make_shared<PhysicsBody>();
  b->shape_ = Shape::Circle;
  b->radius_ = radius;
  b->offset_ = offset;
  b->id_ = nextBodyId++;
  return b;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createPolygon(std::vector<Vec2> points, Vec2 offset) {
  auto b = std::make_shared<PhysicsBody>();
  b->shape_ = Shape::Polygon;
  b->offset_ = offset;
  b->id_ = nextBodyId++;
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
      if (area < bestArea) { bestArea = area; best = i; }
    }
    hull.erase(hull.begin() + static_cast<long>(best));
  }
  b->points_ = hull;
  return b;
}

Node* PhysicsBody::getNode() const { return node_.lock().get(); }

namespace {
Affine centreToWorld(const Node& n, Vec2 offset) {
  Size s = n.getContentSize();
  Affine t = n.nodeToWorldTransform();
  Affine shift;
  shift.tx = s.width / 2 + offset.x;
  shift.ty = s.height / 2 + offset.y;
  return t * shift;
}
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

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::addBody(const std::shared_ptr<PhysicsBody>& body) {
  if (!body) return;
  for (auto& w : bodies_)
    if (w.lock() == body) return;
  bodies_.push_back(body);
}

int PhysicsWorld::addContactListener(ContactCallback cb, int priority) {
  int id = nextListener_++;
  Listener l{id, priority, std::move(cb)};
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

std::size_t PhysicsWorld::bodyCount() const {
  return std::count_if(bodies_.begin(), bodies_.end(), [](const auto& w) { return !w.expired(); });
}

void PhysicsWorld::step() {
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const std::weak_ptr<PhysicsBody>& w) {
                  auto b = w.lock();
                  return !b || b->node_.expired();
                }),
                bodies_.end());
  struct Live { std::shared_ptr<PhysicsBody> body; std::shared_ptr<Node> node; WorldShape shape; };
  auto stillInWorld = [](const Live& l) {
    return l.body->enabled_ && l.node->isRunning() && l.node->getPhysicsBody() == l.body;
  };
  std::vector<Live> live;
  live.reserve(bodies_.size());
  for (auto& w : bodies_) {
    auto b = w.lock();
    auto n = b->node_.lock();
    // A node holds one body: one replaced by setPhysicsBody is out of the world.
    Live l{b, n, {}};
    if (stillInWorld(l) && buildShape(*b, l.shape)) live.push_back(std::move(l));
  }
  b2DynamicTree tree;
  for (std::size_t i = 0; i < live.size(); ++i)
    tree.CreateProxy(live[i].shape.aabb, reinterpret_cast<void*>(i));

  std::set<std::pair<unsigned long long, unsigned long long>> now;
  std::vector<std::pair<std::size_t, std::size_t>> begun;
  struct Query {
    const b2DynamicTree* tree;
    std::vector<Live>* live;
    std::size_t self;
    std::vector<std::size_t> hits;
    bool QueryCallback(int32 proxy) {
      auto j = reinterpret_cast<std::size_t>(tree->GetUserData(proxy));
      if (j > self) hits.push_back(j);
      return true;
    }
  };
  b2Transform identity;
  identity.SetIdentity();
  for (std::size_t i = 0; i < live.size(); ++i) {
    Query q{&tree, &live, i, {}};
    tree.Query(&q, live[i].shape.aabb);
    std::sort(q.hits.begin(), q.hits.end());
    for (std::size_t j : q.hits) {
      auto& a = *live[i].body;
      auto& b = *live[j].body;
      if (!(a.category_ & b.contactTest_) && !(b.category_ & a.contactTest_)) continue;
      if (!b2TestOverlap(&live[i].shape.shape(), 0, &live[j].shape.shape(), 0, identity, identity)) continue;
      auto key = std::minmax(a.id_, b.id_);
      now.insert(key);
      if (!touching_.count(key)) begun.emplace_back(i, j);
    }
  }
  touching_ = std::move(now);
  auto listeners = listeners_;
  for (auto& [i, j] : begun) {
    // A callback may have removed, disabled or replaced either body since the step began.
    if (!stillInWorld(live[i]) || !stillInWorld(live[j])) continue;
    PhysicsContact c{live[i].body.get(), live[j].body.get()};
    for (auto& l : listeners) {
      // One removed by an earlier callback hears nothing more, even in this step.
      if (!l.cb || !isListening(l.id)) continue;
      bool goOn = true;
      invokeGuarded([&] { goOn = l.cb(c); });
      if (!goOn) break;
    }
  }
}

}  // namespace engine
