#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace engine

// A screen controller: owns the views of one screen or feature and answers named events.
class Mediator : public std::enable_shared_from_this<Mediator> {
 public:
  explicit Mediator(std::string mediatorName) : name(std::move(mediatorName)) {}
  virtual ~Mediator();

  virtual std::vector<std::string> listEventNames() { return {}; }
  virtual void handleEvent(engine::EventCustom& event) {}
  virtual void onRegsiter() {}
  virtual void onRemove() {}

  const std::string& getMediatorName() const { return name; }
  void addEventListeners();
  void removeObservser();
  // Keeps the view under the key; a live view already there is taken off the screen first.
  void addViewsToMediator(const std::string& key, const std::shared_ptr<engine::Node>& view);
  void judgeExistKeryView(const std::string& key);
  void deleteDefineView(const std::string& key);
  // Takes every view this mediator still holds off the screen (for onRemove).
  void removeAllControllViews();
  std::shared_ptr<engine::Node> getControllView(const std::string& key) const;
  // The one way a mediator opens a view: whatever `key` held goes off the screen, `create` makes
  // the view, which joins `band` of the root layer and is kept under `key`. Returns the view.
  template <class Create>
  auto openView(const std::string& key, int band, Create&& create) {
    deleteDefineView(key);
    auto view = create();
    showInBand(key, band, view);
    return view;
  }

 protected:
  std::string name;
  std::vector<std::string> EventContainers;
  std::vector<std::shared_ptr<engine::EventListenerCustom>> listenerContainers;
  std::map<std::string, std::weak_ptr<engine::Node>> ControllViews;

 private:
  void showInBand(const std::string& key, int band, const std::shared_ptr<engine::Node>& view);
};
