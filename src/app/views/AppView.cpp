/*
 * Builds a view of stacked layers, one per band, and keeps the mediators registered on it. Views
 * should come from create(), which builds the bands that addTo and getBand look up. Mediators sit
 * in a map for lookup and in a name list for order; registering and removing must change both
 * together.
 */
#include "app/views/AppView.h"

#include <algorithm>

#include "app/core/GameConfig.h"
#include "app/mediator/Mediator.h"
#include "app/mediator/SceneMediator.h"

std::shared_ptr<AppView> AppView::create() {
  auto v = std::make_shared<AppView>();
  v->buildBands();
  return v;
}

void AppView::buildBands() {
  using B = GameConfig::appViewItemProperty;
  for (int band :
       {B::kBackGround, B::kNavigateGround, B::kGameGround, B::kDialogGround, B::kTipGround, B::kLockGround}) {
    auto layer = engine::Layer::create();
    // The band number is passed twice, as stacking order and as the tag by which getBand finds the
    // layer.
    addChild(layer, band, band);
    itemContainer.push_back(layer);
  }
}

std::shared_ptr<engine::Layer> AppView::getBand(int band) const {
  for (auto& l : itemContainer)
    if (l->getTag() == band) return l;
  return nullptr;
}

void AppView::addTo(int band, const std::shared_ptr<engine::Node>& node) {
  // An unknown band or a null node is dropped silently.
  auto layer = getBand(band);
  if (layer && node) layer->addChild(node);
}

void AppView::initMediators() { registerMediator(std::make_shared<SceneMediator>()); }

void AppView::registerMediator(const std::shared_ptr<Mediator>& mediator) {
  if (!mediator) return;
  const std::string name = mediator->getMediatorName();
  // The first mediator under a name stays; a later one is ignored before its hooks run.
  if (mediatorContainer.count(name)) return;
  mediator->onRegsiter();
  mediator->addEventListeners();
  mediatorContainer[name] = mediator;
  registrationOrder_.push_back(name);
}

void AppView::removeMediator(const std::string& name) {
  auto it = mediatorContainer.find(name);
  if (it == mediatorContainer.end()) return;
  // This shared copy keeps the mediator alive through its hooks and the erase.
  auto mediator = it->second;
  mediator->removeObservser();
  mediator->onRemove();
  mediatorContainer.erase(name);
  registrationOrder_.erase(std::remove(registrationOrder_.begin(), registrationOrder_.end(), name),
                           registrationOrder_.end());
}

std::shared_ptr<Mediator> AppView::getMediator(const std::string& name) const {
  auto it = mediatorContainer.find(name);
  return it == mediatorContainer.end() ? nullptr : it->second;
}

std::vector<std::string> AppView::mediatorNames() const { return registrationOrder_; }
