#pragma once
#include <nlohmann/json.hpp>

#include "app/mediator/ShopMediator.h"
#include "app/net/netShopList.h"
#include "app/views/shop/shopBuyConfigDialig.h"
#include "app/views/shop/shopBuySuccessDialog.h"
#include "app/views/shop/shopItem.h"
#include "app/views/shop/shopLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "game/network/NetworkFixture.h"
#include "support/NodeTaps.h"

// The whole game against a loopback server the test answers for, with helpers to open the shop
// the way the menu does, find its views and touch them.
class ShopFixture : public NetworkFixture {
 protected:
  using json = nlohmann::json;
  static json answerWithShops(const json& shops) { return {{"code", 0}, {"data", {{"shops", shops}}}}; }

  // The shop list request, answered with this "shops" block.
  std::shared_ptr<shopLayer> openShop(const json& shops) {
    answerAll(answerWithShops(shops));
    netShopList::shopGetList();
    awaitHttp();
    game->step();
    return shop();
  }
  std::shared_ptr<Mediator> mediator() const { return appView->getMediator("ShopMediator"); }
  template <class View>
  std::shared_ptr<View> slot(const char* key) const {
    return std::dynamic_pointer_cast<View>(mediator()->getControllView(key));
  }
  std::shared_ptr<shopLayer> shop() const { return slot<shopLayer>("shopLayer"); }
  std::shared_ptr<shopBuyConfigDialig> purchaseDialog() const { return slot<shopBuyConfigDialig>("shopConfigLayer"); }
  std::shared_ptr<shopBuySuccessDialog> rewardDialog() const { return slot<shopBuySuccessDialog>("buySuccessLayer"); }

  void tapOn(const engine::Node& node) { ::tapOn(*game, node); }
  void drag(engine::Vec2 from, engine::Vec2 to, int steps) { ::drag(*game, from, to, steps); }

  // The events dispatched since `mark` (an index into the event trace), with their payloads.
  std::vector<json> eventsSince(std::size_t mark, const std::string& name) const {
    std::vector<json> out;
    auto events = game->traceOf("event");
    for (std::size_t i = mark; i < events.size(); ++i)
      if (events[i]["name"] == name) out.push_back(events[i]["payload"]);
    return out;
  }
  std::size_t eventMark() const { return game->traceOf("event").size(); }
  std::vector<std::string> effectsSince(std::size_t soundMark) const {
    std::vector<std::string> out;
    auto sounds = game->traceOf("sound");
    for (std::size_t i = soundMark; i < sounds.size(); ++i)
      if (sounds[i]["channel"] == "effect" && sounds[i]["op"] == "play") out.push_back(sounds[i]["path"]);
    return out;
  }
  std::size_t soundMark() const { return game->traceOf("sound").size(); }
  // The routes the server has been sent, with their decoded payloads.
  std::vector<std::pair<std::string, json>> requests() const {
    std::vector<std::pair<std::string, json>> out;
    for (const auto& seen : server.seen()) {
      auto body = Base64::decode(seen.body);
      out.emplace_back(seen.path, body && !body->empty() ? json::parse(*body, nullptr, false) : json());
    }
    return out;
  }

  // A new player's shop: plane 1 in use, the two sign-in planes waiting, the others for sale.
  static json newPlayerShops() { return json::array({2, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0}); }
};
