#pragma once

class netShopList {
 public:
  // The shop opens on the answer's "shops" block.
  static void shopGetList();
};
