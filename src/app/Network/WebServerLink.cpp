#include <emscripten/emscripten.h>

#include "app/Network/GameServerLink.h"
#include "engine/log/Log.h"

// The page came from the game's server, and the API sits beside it: same origin, no CORS.
void GameServerLink::openOwnServer() {
  baseUrl_ = emscripten_run_script_string("location.origin");
  engine::log::info("game server: the page's own, %s", baseUrl_.c_str());
}
