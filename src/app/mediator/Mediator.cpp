/*
 * Connects a mediator to the event dispatcher and keeps its views by key. The view map holds weak
 * pointers, so a view lives through its parent in the scene tree and an entry can outlive its
 * view. Opening a view clears its key, attaches the new view and then records it.
 */
#include "app/mediator/Mediator.h"

#include "app/Globals.h"
#include "app/views/AppView.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

Mediator::~Mediator() = default;

void Mediator::addEventListeners() {
  EventContainers = listEventNames();
  // A strong pointer here would let the dispatcher's listeners keep the mediator alive.
  std::weak_ptr<Mediator> self = weak_from_this();
  for (const auto& eventName : EventContainers) {
    auto listener = engine::EventListenerCustom::create(eventName, [self](engine::EventCustom& e) {
      if (auto m = self.lock()) m->handleEvent(e);
    });
    eventDispatcher->addEventListenerWithFixedPriority(listener, 1);
    listenerContainers.push_back(listener);
  }
}

void Mediator::removeObservser() {
  for (auto& l : listenerContainers)
    if (eventDispatcher) eventDispatcher->removeEventListener(l);
  listenerContainers.clear();
}

void Mediator::addViewsToMediator(const std::string& key, const std::shared_ptr<engine::Node>& view) {
  judgeExistKeryView(key);
  ControllViews[key] = view;
}

void Mediator::showInBand(const std::string& key, int band, const std::shared_ptr<engine::Node>& view) {
  appView->addTo(band, view);
  addViewsToMediator(key, view);
}

void Mediator::judgeExistKeryView(const std::string& key) {
  auto it = ControllViews.find(key);
  if (it == ControllViews.end()) return;
  // A view that is already gone just loses its entry.
  if (auto v = it->second.lock()) v->removeFromParent();
  ControllViews.erase(it);
}

void Mediator::deleteDefineView(const std::string& key) { judgeExistKeryView(key); }

void Mediator::removeAllControllViews() {
  // The map is emptied before the views go, so a removal that calls back into this mediator cannot
  // disturb the loop.
  auto views = std::move(ControllViews);
  ControllViews.clear();
  for (auto& [key, w] : views)
    if (auto v = w.lock()) v->removeFromParent();
}

// Null both for an unknown key and for a view that no longer exists.
std::shared_ptr<engine::Node> Mediator::getControllView(const std::string& key) const {
  auto it = ControllViews.find(key);
  return it == ControllViews.end() ? nullptr : it->second.lock();
}
