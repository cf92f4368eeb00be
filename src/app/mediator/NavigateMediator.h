#pragma once
#include <memory>

#include "app/mediator/Mediator.h"

class ExtensionLayer;

// Opens and closes the extension panel (music and vibration switches) when the settings button
// asks for it.
class NavigateMediator : public Mediator {
 public:
  NavigateMediator() : Mediator("NavigateMediator") {}
  void onRemove() override;
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  std::shared_ptr<ExtensionLayer> getExtensionLayer() const { return extensionLayer.lock(); }

 private:
  std::weak_ptr<ExtensionLayer> extensionLayer;
};
