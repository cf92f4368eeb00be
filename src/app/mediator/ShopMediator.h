#pragma once
#include <nlohmann/json_fwd.hpp>

#include "app/mediator/Mediator.h"

// The shop: opens and closes the shop screen, the purchase dialog and the reward dialog, and
// turns the purchase dialog's buy button into the buy request. Always registered, so its views
// survive scene changes.
class ShopMediator : public Mediator {
 public:
  ShopMediator() : Mediator("ShopMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRemove() override;

  void openShopLayer();
  void closeShopLayer();
  void openShopConfigLayer(int shopId, bool showBuy);
  void closeShopConfigLayer();
  void openShopBuySuccessDialog(int itemId, long long count);
  void closeShopBuySuccessDialog();

 private:
  void onButtonClick(const nlohmann::json& payload);
};
