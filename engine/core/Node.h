#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Action;
class Renderer;
class PhysicsBody;

// A node of the scene graph. A parent owns its children; every other holder keeps a weak_ptr,
// so a removed node dies at once unless someone keeps it on purpose.
class Node : public std::enable_shared_from_this<Node> {
 public:
  static std::shared_ptr<Node> create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Class name for dumps and traces.
  virtual const char* className() const { return "Node"; }

  // Tree.
  void addChild(const std::shared_ptr<Node>& child);
  void addChild(const std::shared_ptr<Node>& child, int localZOrder);
  void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
  void removeChild(const std::shared_ptr<Node>& child);
  void removeFromParent();
  void removeAllChildren();
  Node* getParent() const { return parent_; }
  const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
  // The children in the order they are drawn (local z, then order of arrival).
  const std::vector<std::shared_ptr<Node>>& getChildrenInDrawOrder();
  std::shared_ptr<Node> getChildByTag(int tag) const;
  std::shared_ptr<Node> getChildByName(const std::string& name) const;
  std::shared_ptr<Node> self() { return shared_from_this(); }
  std::weak_ptr<Node> weak() { return weak_from_this(); }

  // Identity.
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }

  // Geometry: position is where the anchor point sits in the parent's frame.
  void setPosition(Vec2 p) {
    position_ = p;
    placed();
  }
  void setPosition(float x, float y) { setPosition({x, y}); }
  void setPositionX(float x) {
    position_.x = x;
    placed();
  }
  void setPositionY(float y) {
    position_.y = y;
    placed();
  }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setAnchorPoint(Vec2 a) {
    anchor_ = a;
    moved();
  }
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s) {
    contentSize_ = s;
    moved();
  }
  Size getContentSize() const { return contentSize_; }
  void setRotation(float degrees) {
    rotation_ = degrees;
    moved();
  }
  float getRotation() const { return rotation_; }
  void setScale(float s) {
    scaleX_ = scaleY_ = s;
    moved();
  }
  void setScaleX(float s) {
    scaleX_ = s;
    moved();
  }
  void setScaleY(float s) {
    scaleY_ = s;
    moved();
  }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Appearance. Opacity cascades to children when they are drawn.
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  void setOpacity(float o) { opacity_ = o; }
  float getOpacity() const { return opacity_; }
  void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }

  // Transforms.
  Affine nodeToParentTransform() const { return parentTransformStale_ ? refreshParentTransform() : parentTransform_; }
  Affine nodeToWorldTransform() const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  // The content box in the parent's frame (axis-aligned bounds of the transformed box).
  Rect getBoundingBox() const;
  // The content box in world coordinates (design units), likewise axis-aligned.
  Rect getWorldBoundingBox() const;
  // True when this node and every ancestor are visible.
  bool isVisibleInTree() const;

  // Lifecycle: a node is running while it is in the running scene.
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();

  // Actions (run only while the node is running).
  std::shared_ptr<Action> runAction(const std::shared_ptr<Action>& action);
  void stopAllActions();
  void stopAction(const std::shared_ptr<Action>& action);
  void stopActionByTag(int tag);
  std::size_t getNumberOfRunningActions() const;
  void stepActions(float dt);  // called by the action manager

  // Timers keyed by name, owned by this node (run only while it is running).
  void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0, int times = -1,
                float delay = 0);
  void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // Physics body that follows this node (see engine/physics).
  void setPhysicsBody(const std::shared_ptr<PhysicsBody>& body);
  const std::shared_ptr<PhysicsBody>& getPhysicsBody() const { return physicsBody_; }

  // Drawing.
  // Virtual so that a node can wrap its subtree (a scroll view clips it).
  virtual void visit(Renderer& renderer, const Affine& parentToWorld, float parentAlpha);
  virtual void draw(Renderer& renderer, const Affine& toWorld, float alpha) {}
  // Extra fields for dumps (picture path, label text); empty by default.
  virtual std::string dumpPicture() const { return {}; }
  virtual std::string dumpText() const { return {}; }

 protected:
  void sortChildrenIfNeeded();
  void setRunningRecursive(bool running);

 private:
  void attachBodyToWorld();
  void dropAction(std::shared_ptr<Action>& slot);
  void sweepActions();
  Affine refreshParentTransform() const;
  void placed() { parentTransformStale_ = true; }
  void moved() { parentTransformStale_ = linearStale_ = true; }

  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  bool childrenDirty_ = false;
  unsigned long long orderOfArrival_ = 0;
  int tag_ = -1;
  std::string name_;
  int localZOrder_ = 0;
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float rotation_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  // Rebuilt only after a change: the physics step and every drawn frame ask for it.
  mutable Affine parentTransform_;
  mutable bool parentTransformStale_ = true;
  mutable bool linearStale_ = true;  // rotation, scale or anchor changed, not only the position
  bool visible_ = true;
  float opacity_ = 255;
  Color3B color_;
  bool running_ = false;
  std::vector<std::shared_ptr<Action>> actions_;
  bool steppingActions_ = false;
  std::vector<std::shared_ptr<Action>> retiredActions_;  // stopped while the actions were stepped
  std::vector<std::string> timerKeys_;
  std::shared_ptr<PhysicsBody> physicsBody_;
};

}  // namespace engine
