#pragma once

// The global callbacks the native side calls. Each turns into an event on the main thread.
void onVideoPlayComplete(int complete);
void onVideoNotLoadCallback();
void onInterstitialVideoPlayComplete();
void onInterstitialVideoNotLoadCallback();
void listenerNoiseLevel(double level);
