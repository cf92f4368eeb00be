#pragma once
#include <string>
#include <vector>

#include "engine/platform/DesktopTilt.h"

// The game's settings, read before any scene exists: built-in defaults, then a settings file
// (JSON), then the environment (UPDRAFT_*), then the command line. Secrets (the analytics keys)
// never live in the source.
struct GameSettings {
  // The design frame: every layout is in these units; the width is fixed, the height follows the
  // window (a headless run uses exactly this frame).
  int designWidth = 750;
  int designHeight = 1334;
  // What the engine knows the game by: the window's title, and the names its data folder goes
  // by (organisation, then application: ~/.local/share/Updraft/updraft).
  std::string title = "Updraft";
  std::string dataOrganization = "Updraft";
  std::string dataApplication = "updraft";
  bool showFps = false;
  // "embedded" (start our own server), "none" (no server at all) or a base URL such as
  // "http://127.0.0.1:8080" (no trailing slash).
  std::string server = "embedded";
  // Filled at start-up from `server`: what every route is appended to.
  std::string GAME_LOGIN_SERVER_PORT;
  std::string analyticsGameKey;
  std::string analyticsSecretKey;
  // Desktop ads: "instant", "simulate" or "none".
  std::string ads = "instant";
  double httpConnectTimeout = 3.0;
  double httpReadTimeout = 5.0;
  // Seconds from sending a request to its whole answer.
  double httpDeadline = 10.0;
  // The waits before a request the network dropped (a commit, the login) is tried again: the
  // first, doubling up to the longest.
  double retryFirstSeconds = 2.0;
  double retryLongestSeconds = 60.0;
  // Steering on the desktop, and the keys that pause a run.
  engine::DesktopTilt::Controls controls;
  std::vector<std::string> pauseKeys{"P", "Escape", "Pause"};
  // Levels over the game's own music and effect volumes, 0..1.
  double musicVolume = 1;
  double effectVolume = 1;

  // Reads a JSON settings file over the current values; a missing file changes nothing unless
  // it is required. A file that cannot be used, or a value of the wrong kind, returns false with
  // a message naming it; each unknown key only adds a warning.
  bool loadFile(const std::string& path, bool required, std::string& error, std::vector<std::string>& warnings);
  // Returns false with a message when a variable holds a value the game cannot use.
  bool loadEnvironment(std::string& error);

  // "embedded", "none", or an http(s) URL with a host.
  static bool isServerSetting(const std::string& value);
  static bool isAdsSetting(const std::string& value);
};

// The settings the running game uses (set by start-up).
GameSettings& gameSettings();
