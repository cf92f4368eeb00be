#pragma once
#include <string>

// The game's settings, read before any scene exists: built-in defaults, then a settings file
// (JSON), then the environment (UPDRAFT_*), then the command line. Secrets (the analytics keys)
// never live in the source.
struct GameSettings {
  // The design frame: every layout is in these units; the width is fixed, the height follows the
  // window (a headless run uses exactly this frame).
  int designWidth = 750;
  int designHeight = 1334;
  bool showFps = true;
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

  // Reads a JSON settings file over the current values; a missing file changes nothing.
  // Returns false (with a message) for a file that exists but cannot be used.
  bool loadFile(const std::string& path, std::string* error);
  void loadEnvironment();
};

// The settings the running game uses (set by start-up).
GameSettings& gameSettings();
