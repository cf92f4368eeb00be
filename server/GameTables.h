#pragma once

#include <cstdint>
#include <vector>

namespace updraft::server {

struct ShopOffer {
  int shopId = 0;
  int itemId = 0;
  std::int64_t price = 0;
  int signDay = 0;  // 0: sold for stars; otherwise the sign-in day that gives this plane
};

struct Gift {
  int itemId = 0;  // the star item, or a plane's item id
  std::int64_t count = 0;
};

struct SignGift {
  Gift gift;
  int planeShopId = 0;  // the shop slot of a plane gift; 0 for stars
};

// The server's view of the game's shared static tables (Shop, Sign), checked when read.
class GameTables {
 public:
  GameTables();

  const std::vector<ShopOffer>& offers() const { return offers_; }  // by shop id, from 1
  const ShopOffer* offer(std::int64_t shopId) const;

  int signDays() const { return static_cast<int>(signGifts_.size()); }
  const SignGift& signGift(int day) const { return signGifts_.at(static_cast<std::size_t>(day - 1)); }

 private:
  std::vector<ShopOffer> offers_;
  std::vector<SignGift> signGifts_;
};

}  // namespace updraft::server
