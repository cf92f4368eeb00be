#pragma once

class NetworkManager;

// Registers the handler of every data block the game understands.
class NetworkDefinition {
 public:
  static void registerHandlers(NetworkManager& manager);
};
