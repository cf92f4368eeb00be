/*
 * Plays the click sound if the music helper exists, then dispatches the payload as a
 * VIEW_BUTTON_CLICK event; the event goes out either way.
 */
#include "app/views/common/ButtonClick.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/MusicUtil.h"
#include "engine/core/EventDispatcher.h"

void sendButtonClick(const char* sound, const nlohmann::json& payload) {
  if (musicUtil) musicUtil->playEffectMusic(sound);
  eventDispatcher->dispatchCustomEvent(AppEvent::VIEW_BUTTON_CLICK, payload);
}
