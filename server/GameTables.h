#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace updraft::server {

inline constexpr int kStarItemId = 1001;

struct ShopOffer {
  int shopId = 0;
  int itemId = 0;
  std::int64_t price = 0;
  int signDay = 0;  // 0: sold for stars; otherwise the sign-in day that gives this plane
};

struct Gift {
  int itemId = 0;  // kStarItemId for stars, otherwise a plane's item id
  std::int64_t count = 0;
};

// The server's view of the game's static tables (Shop, Sign), read from the shared catalogue.
class GameTables {
public:
  GameTables();

  const std::vector<ShopOffer>& offers() const { return offers_; }  // by shop id, from 1
  const ShopOffer* offer(std::int64_t shopId) const;
  const ShopOffer* offerOfItem(int itemId) const;

  int signDays() const { return static_cast<int>(signGifts_.size()); }
  const Gift& signGift(int day) const { return signGifts_.at(static_cast<std::size_t>(day - 1)); }

private:
  std::vector<ShopOffer> offers_;
  std::vector<Gift> signGifts_;
};

}  // namespace updraft::server
