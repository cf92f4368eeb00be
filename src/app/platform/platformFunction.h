#pragma once

// Device functions of the native side.
class platformFunction {
 public:
  // Android: PlatformFunction.enableDeviceVibrate(I)V; iPhone/iPad: ios.enableDeviceVibrate
  // (no duration); the desktop records it.
  static void enableDeviceVibrate(int milliseconds);
};
