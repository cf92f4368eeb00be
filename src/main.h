#pragma once
#include <string>

// Boots the whole game inside the current engine::Director (created by the caller with the
// renderer it wants) and tears it down again; a test may do both as often as it likes.
struct StartOptions {
  std::string firstScene = "kSceneLogo";  // the scene requested at start
};

void startGame(const StartOptions& options);
void shutdownGame();
bool gameIsRunning();
