/*
 * Compares the setting with two reserved words and takes any other text as the base URL, less its
 * trailing slashes.
 */
#include "app/Network/GameServerLink.h"

std::unique_ptr<GameServerLink> GameServerLink::open(const std::string& setting) {
  std::unique_ptr<GameServerLink> link(new GameServerLink());
  if (setting == "none") return link;
  if (setting != "embedded") {
    link->baseUrl_ = setting;
    while (!link->baseUrl_.empty() && link->baseUrl_.back() == '/') link->baseUrl_.pop_back();
    return link;
  }
  link->openOwnServer();
  return link;
}
