/*
 * Checks for iPhone or iPad before touching nativeSide(), so on other platforms an event returns
 * early and never causes the native side to be created.
 */
#include "app/platform/GameAnalytics.h"

#include "app/platform/NativeSide.h"
#include "engine/platform/TargetPlatform.h"

void GameAnalytics::addProgressionEvent(const std::string& status, const std::string& name, std::optional<int> score) {
  auto p = engine::getTargetPlatform();
  if (p != engine::TargetPlatform::IPhone && p != engine::TargetPlatform::IPad) return;
  nativeSide().addProgressionEvent(status, name, score);
}
