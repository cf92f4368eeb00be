#pragma once
#include "app/Network/NetworkManager.h"

class netPlayerInfo {
 public:
  // The "user" block of the answer refreshes the main-menu header through its event.
  static void requestPlayerInfo(NetworkManager::Settled settled = nullptr);
};
