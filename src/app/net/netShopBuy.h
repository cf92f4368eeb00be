#pragma once
#include <string>

class netShopBuy {
 public:
  // Buys the plane of a shop slot, or flies an owned one.
  static void shopBuyRequest(int shopId);
  static void shopBuyCallback(const std::string& result);
};
