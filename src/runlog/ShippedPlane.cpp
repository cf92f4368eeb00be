/*
 * Follows a shop slot to its Item row and copies that row's figures into a Plane.
 */
#include "runlog/ShippedPlane.h"

#include "config/ConfigList.h"
#include "config/Item.h"
#include "config/Shop.h"

namespace runlog {

std::optional<Plane> shippedPlane(int shopId) {
  // Built on the first call and kept for later ones.
  static const ShopTable shops = shippedShopTable();
  static const ItemTable items = shippedItemTable();
  const ShopRow* slot = shops.find(shopId);
  const ItemRow* item = slot ? items.find(slot->item_id) : nullptr;
  if (!item || item->type != kItemTypePlane) return std::nullopt;
  const ConfigEntry levels = parseConfigNumbers(item->speed_up);
  Plane plane;
  // The row must list exactly as many figures as the array holds, or the copy below would overrun
  // it.
  if (levels.size() != plane.speedUp.size()) return std::nullopt;
  plane.shopId = shopId;
  plane.itemId = item->id;
  plane.speed = item->speed;
  plane.turn = item->turn;
  for (std::size_t i = 0; i < levels.size(); ++i) plane.speedUp[i] = levels[i];
  return plane;
}

}  // namespace runlog
