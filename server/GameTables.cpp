/*
 * Loads the shop and sign-in tables into vectors where an entry's index is its id or day less one,
 * and throws ConfigInvalid when a table does not fit that. The shop is read first because every
 * sign-in gift other than stars is matched to a shop slot.
 */
#include "server/GameTables.h"

#include "config/ConfigList.h"
#include "config/Item.h"
#include "config/Shop.h"
#include "config/Sign.h"

#include <string>

namespace updraft::server {

GameTables::GameTables() {
  const ShopTable shop = shippedShopTable();
  // Shop ids are positions in the "shops" list, so they must run 1, 2, 3, ...
  for (const auto& [id, row] : shop.rows()) {
    // The size plus one is the id due next: after 1 and 2 it is 3, so finding 4 throws.
    if (id != static_cast<int>(offers_.size()) + 1) {
      throw ConfigInvalid("table Shop: ids must run from 1 without gaps, found " + std::to_string(id));
    }
    offers_.push_back(ShopOffer{row.id, row.item_id, row.price, row.sign});
  }

  const SignTable sign = shippedSignTable();
  for (const auto& [day, row] : sign.rows()) {
    if (day != static_cast<int>(signGifts_.size()) + 1) {
      throw ConfigInvalid("table Sign: days must run from 1 without gaps, found " + std::to_string(day));
    }
    const ConfigEntry numbers = parseConfigNumbers(row.type);
    if (numbers.size() != 2) throw ConfigInvalid("table Sign: gift \"" + row.type + "\" is not item_count");
    SignGift gift{{wholeConfigNumber(numbers[0], row.type), wholeConfigNumber(numbers[1], row.type)}, 0};
    if (gift.gift.itemId != kStarItemId) {
      // The search runs to the end, so if two slots hold the item the later one is kept. Slot ids
      // start at 1, which leaves 0 free to mean not found.
      for (const auto& offer : offers_) {
        if (offer.itemId == gift.gift.itemId) gift.planeShopId = offer.shopId;
      }
      if (gift.planeShopId == 0) {
        throw ConfigInvalid("table Sign: day " + std::to_string(day) + " gives item " +
                            std::to_string(gift.gift.itemId) + ", which no shop slot holds");
      }
    }
    signGifts_.push_back(gift);
  }
}

const ShopOffer* GameTables::offer(std::int64_t shopId) const {
  // Checked before the cast, as an id of 0 would turn into a huge unsigned index.
  if (shopId < 1 || shopId > static_cast<std::int64_t>(offers_.size())) return nullptr;
  return &offers_[static_cast<std::size_t>(shopId - 1)];
}

}  // namespace updraft::server
