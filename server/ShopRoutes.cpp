/*
 * Serves the two shop routes: one lists the offers, the other buys a plane or switches to an owned
 * one. A purchase checks the offer, takes the gold and only then adds the plane. The answer's
 * blocks are built last, so they show the new state.
 */
#include "server/ApiError.h"
#include "server/Blocks.h"
#include "server/Payload.h"
#include "server/Route.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace updraft::server {

namespace {

nlohmann::json shopList(Call& call, const RouteContext& context) {
  return {{"shops", shopsBlock(call.tx, context.tables, call.accountId)}};
}

// Buys a plane not owned yet, or puts an owned one in use.
nlohmann::json shopBuy(Call& call, const RouteContext& context) {
  const auto shopId = integerField(call.payload, "shopItemId", std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max());
  const ShopOffer* offer = context.tables.offer(shopId);
  if (!offer) throw ApiError(error::kNoSuchGoods);

  const auto owned = call.tx.ownedPlanes(call.accountId);
  const bool isOwned = std::find(owned.begin(), owned.end(), offer->shopId) != owned.end();
  nlohmann::json data;
  if (!isOwned) {
    // A plane with a sign-in day cannot be bought with gold; one already owned skips this test and
    // can still be selected.
    if (offer->signDay > 0) throw ApiError(error::kWrongPayment);
    // The check and the debit are one statement inside the request's transaction.
    if (!call.tx.spendGold(call.accountId, offer->price)) throw ApiError(error::kNotEnoughGold);
    call.tx.addPlane(call.accountId, offer->shopId);
    data["nowItem"] = itemBlock(Gift{offer->itemId, 1});
  }
  // Runs for old and new planes alike; the plane must be owned by now, as setCurrentPlane itself
  // does not check.
  call.tx.setCurrentPlane(call.accountId, offer->shopId);
  data["shops"] = shopsBlock(call.tx, context.tables, call.accountId);
  data["user"] = userBlock(call.tx, call.accountId);
  return data;
}

}  // namespace

std::vector<Route> shopRoutes(const RouteContext& context) {
  return {
      {"/kwo/shop_list", true, false, [context](Call& call) { return shopList(call, context); }, true},
      {"/kwo/shop_buy", true, true, [context](Call& call) { return shopBuy(call, context); }},
  };
}

}  // namespace updraft::server
