/*
 * Builds the game's long-lived objects, shows the first scene and takes everything down again.
 * Services owns most of the objects, while the plain global pointers only borrow them. startGame
 * fills both sets and shutdownGame clears both. An engine::Director must already exist when
 * startGame runs, because the scheduler and the event dispatcher are taken from it.
 */
#include "main.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/Network/GameServerLink.h"
#include "app/Network/NetworkDefinition.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/core/WindowUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/platform/NativeSide.h"
#include "app/views/AppView.h"
#include "app/views/common/LockingScene.h"
#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/CallStack.h"
#include "engine/core/ErrorHandler.h"
#include "engine/core/Trace.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TargetPlatform.h"

AppUtil* appUtil = nullptr;
WindowUtil* windowUtil = nullptr;
GameConfig* gameConfig = nullptr;
ExtraConfig* extraConfig = nullptr;
AppEvent* customEvent = nullptr;
AppRes* appRes = nullptr;
ReadWriter* readWriter = nullptr;
MusicUtil* musicUtil = nullptr;
// These three belong to the engine's Director and have no owner in Services, so they are valid
// only while that Director lives.
engine::Scheduler* scheduler = nullptr;
engine::EventDispatcher* eventDispatcher = nullptr;
engine::Director* director = nullptr;
AppModel* appModel = nullptr;
// Shared ownership, because the running scene also holds appView and appView also holds
// lockingScene. Resetting these two drops only this side's share.
std::shared_ptr<AppView> appView;
std::shared_ptr<LockingScene> lockingScene;
NetworkManager* networkManager = nullptr;

const char* const HTTP_RESPONSE_SUCC = "SUCC";
const char* const HTTP_RESPONSE_FAIL = "FAIL";

void __G__TRACKBACK__(const std::string& message) {
  const std::string dashes(40, '-');
  engine::log::error("%s\nerror: %s", dashes.c_str(), message.c_str());
  // The first frame is this handler: the trace starts at its caller.
  const auto frames = engine::callerFrames();
  for (std::size_t i = 1; i < frames.size(); ++i) engine::log::error("  %s", frames[i].c_str());
  engine::log::error("%s", dashes.c_str());
  engine::Trace::emit("error", {{"message", message}});
}

namespace {
// The globals this start-up owns, in creation order; destroyed in reverse.
struct Services {
  std::shared_ptr<AppUtil> appUtil;
  std::unique_ptr<WindowUtil> windowUtil;
  std::unique_ptr<GameConfig> gameConfig;
  std::shared_ptr<ExtraConfig> extraConfig;
  std::unique_ptr<AppEvent> customEvent;
  std::unique_ptr<AppRes> appRes;
  std::unique_ptr<ReadWriter> readWriter;
  std::unique_ptr<MusicUtil> musicUtil;
  std::unique_ptr<AppModel> appModel;
  std::unique_ptr<NetworkManager> networkManager;
  std::unique_ptr<GameServerLink> serverLink;
};
std::unique_ptr<Services> services;

// Each global is set as soon as its object exists, so a constructor further down finds the ones
// above it ready. Moving a line up can hand a constructor a null global.
void createGlobals() {
  services = std::make_unique<Services>();
  services->appUtil = AppUtil::create();
  appUtil = services->appUtil.get();
  services->windowUtil = std::make_unique<WindowUtil>();
  windowUtil = services->windowUtil.get();
  services->gameConfig = std::make_unique<GameConfig>();
  gameConfig = services->gameConfig.get();
  services->extraConfig = ExtraConfig::create();
  extraConfig = services->extraConfig.get();
  services->customEvent = std::make_unique<AppEvent>();
  customEvent = services->customEvent.get();
  services->appRes = std::make_unique<AppRes>();
  appRes = services->appRes.get();
  services->readWriter = std::make_unique<ReadWriter>(engine::FileUtils::dataDir() + "/store.json");
  readWriter = services->readWriter.get();
  services->musicUtil = std::make_unique<MusicUtil>();
  musicUtil = services->musicUtil.get();
  director = engine::Director::get();
  scheduler = &director->getScheduler();
  eventDispatcher = &director->getEventDispatcher();
  services->appModel = std::make_unique<AppModel>();
  appModel = services->appModel.get();
  appView = AppView::create();
  // The timeouts are copied out of the settings here, so a later change to the settings does not
  // reach this copy.
  engine::HttpSettings http;
  http.connectTimeoutSeconds = gameSettings().httpConnectTimeout;
  http.readTimeoutSeconds = gameSettings().httpReadTimeout;
  http.deadlineSeconds = gameSettings().httpDeadline;
  services->networkManager = std::make_unique<NetworkManager>(http);
  networkManager = services->networkManager.get();
  NetworkDefinition::registerHandlers(*networkManager);
  setNativeSide(createNativeSide());
  services->serverLink = GameServerLink::open(gameSettings().server);
  // Despite its name the setting receives the link's whole base URL, which can be asked for only
  // once the link is open.
  gameSettings().GAME_LOGIN_SERVER_PORT = services->serverLink->baseUrl();
  lockingScene = LockingScene::create();
  // Hidden before it joins the view, so the lock layer does not start out showing.
  lockingScene->hide();
  appView->addTo(GameConfig::appViewItemProperty::kLockGround, lockingScene);
}

// Works in three steps: the views go first, while the services still exist; then the borrowed
// pointers become null; then the owners are destroyed in reverse order of creation. A destructor
// that looks at one of those globals therefore finds null, not a dangling pointer.
void destroyGlobals() {
  lockingScene.reset();
  appView.reset();
  appModel = nullptr;
  director = nullptr;
  scheduler = nullptr;
  eventDispatcher = nullptr;
  musicUtil = nullptr;
  readWriter = nullptr;
  appRes = nullptr;
  customEvent = nullptr;
  extraConfig = nullptr;
  gameConfig = nullptr;
  windowUtil = nullptr;
  appUtil = nullptr;
  setNativeSide(nullptr);
  networkManager = nullptr;
  if (!services) return;
  // The members are reset one by one while services itself is still set, so gameIsRunning() stays
  // true until the last line.
  services->serverLink.reset();
  services->networkManager.reset();
  services->appModel.reset();
  services->musicUtil.reset();
  services->readWriter.reset();
  services->appRes.reset();
  services->customEvent.reset();
  services->extraConfig.reset();
  services->gameConfig.reset();
  services->windowUtil.reset();
  services->appUtil.reset();
  services.reset();
}

bool isAppleTarget() {
  auto p = engine::getTargetPlatform();
  return p == engine::TargetPlatform::IPhone || p == engine::TargetPlatform::IPad;
}
}  // namespace

// True from the first step of createGlobals, before the other globals are set, until the end of
// destroyGlobals.
bool gameIsRunning() { return services != nullptr; }

void startGame(const StartOptions& options) {
  engine::setErrorHandler(__G__TRACKBACK__);
  // No remote script debugger: the game has no scripts to debug.
  createGlobals();
  guarded([&] {
    if (isAppleTarget()) {
      // The analytics SDK would be set up here with the configured keys; none is linked in this
      // build, so the call goes no further than the log.
      engine::log::info("analytics: build 1.0.2, keys %s",
                        gameSettings().analyticsGameKey.empty() ? "not configured" : "configured");
    }
    auto size = director->getVisibleSize();
    engine::log::info("screen: %.0f x %.0f design units", size.width, size.height);
    auto scene = engine::Scene::createWithPhysics();
    scene->addChild(appView);
    appView->initMediators();
    director->runWithScene(scene);
    // The event carries no scene name, so the wanted scene must be in the model before the event
    // is sent.
    appModel->getGameInfoModel()->setCurrSceneType(options.firstScene);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
  });
}

// Does nothing when no game is running, so a second call in a row is harmless.
void shutdownGame() {
  if (!services) return;
  // The scene is dropped while the globals still exist, since code that runs as it goes may use
  // them.
  if (auto* d = engine::Director::get()) d->runWithScene(nullptr);
  destroyGlobals();
  // Removed last, so the handler stays in place during the teardown.
  engine::setErrorHandler(nullptr);
}
