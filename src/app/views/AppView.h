#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Layer.h"

class Mediator;

// The root layer of the game's one scene: six drawing bands and the mediator registry.
class AppView : public engine::Layer {
 public:
  static std::shared_ptr<AppView> create();
  const char* className() const override { return "AppView"; }

  void addTo(int band, const std::shared_ptr<engine::Node>& node);
  std::shared_ptr<engine::Layer> getBand(int band) const;
  void initMediators();
  void registerMediator(const std::shared_ptr<Mediator>& mediator);
  void removeMediator(const std::string& name);
  std::shared_ptr<Mediator> getMediator(const std::string& name) const;
  // Names in registration order.
  std::vector<std::string> mediatorNames() const;

 private:
  void buildBands();
  std::vector<std::shared_ptr<engine::Layer>> itemContainer;
  std::map<std::string, std::shared_ptr<Mediator>> mediatorContainer;
  std::vector<std::string> registrationOrder_;
};
