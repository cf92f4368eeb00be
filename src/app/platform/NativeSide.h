#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The app's native side (the Android or iOS shell). The game only calls into it; its answers come
// back through the global callbacks of DUVideo. This is the seam a phone build fills in.
class NativeSide {
 public:
  virtual ~NativeSide() = default;
  // A static method of a native class (Android), e.g. ("DUVideo", "playVideoAd", "()V").
  virtual void callStaticMethod(const std::string& className, const std::string& method, const std::string& signature,
                                const std::vector<int>& args) = 0;
  // A method of a native object (iOS), e.g. ("ios", "enableDeviceVibrate").
  virtual void callObjectMethod(const std::string& object, const std::string& method) = 0;
  // A progression event of the analytics SDK (iPhone and iPad), e.g. ("complete", "game", 812).
  virtual void addProgressionEvent(const std::string& status, const std::string& name, std::optional<int> score) = 0;
  // Whether the ad calls are answered at all: where they are not, the bridge answers "not
  // loaded" itself, so a run always reaches its result.
  virtual bool showsAds() const = 0;
};

// The native side for this build: the desktop simulation on the desktop, a recorder elsewhere
// (a phone's answers come from its shell, or from the driver's script).
std::unique_ptr<NativeSide> createNativeSide();
NativeSide& nativeSide();
void setNativeSide(std::unique_ptr<NativeSide> side);
