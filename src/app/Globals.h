#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/core/ErrorHandler.h"

// The process-wide services, created in this order by startGame() and destroyed in reverse by
// shutdownGame() (src/main.h). Later constructors read earlier services.
namespace engine {
class Director;
class EventDispatcher;
class Scheduler;
}  // namespace engine
class AppUtil;
class WindowUtil;
class GameConfig;
class ExtraConfig;
class AppEvent;
class AppRes;
class ReadWriter;
class MusicUtil;
class AppModel;
class AppView;
class NetworkManager;
class LockingScene;

extern AppUtil* appUtil;
extern WindowUtil* windowUtil;
extern GameConfig* gameConfig;
extern ExtraConfig* extraConfig;
extern AppEvent* customEvent;
extern AppRes* appRes;
extern ReadWriter* readWriter;
extern MusicUtil* musicUtil;
extern engine::Scheduler* scheduler;
extern engine::EventDispatcher* eventDispatcher;
extern engine::Director* director;
extern AppModel* appModel;
extern std::shared_ptr<AppView> appView;
extern NetworkManager* networkManager;
// The request lock, on the lock band; shown while a request is out.
extern std::shared_ptr<LockingScene> lockingScene;

extern const char* const HTTP_RESPONSE_SUCC;
extern const char* const HTTP_RESPONSE_FAIL;

// The global error handler: logs the message between two lines of 40 dashes with a stack trace;
// the game goes on.
void __G__TRACKBACK__(const std::string& message);

// Runs fn; anything it throws goes to the installed error handler (__G__TRACKBACK__ once the
// game has started) instead of ending the game.
template <class Fn>
void guarded(Fn&& fn) {
  engine::invokeGuarded(std::forward<Fn>(fn));
}
