#pragma once
#include <memory>
#include <string>

namespace engine {
class Audio;
}

// The one entry point for background music, sound effects and vibration.
class MusicUtil {
 public:
  // Opens the audio device when the game has a window; reads the stored volumes.
  MusicUtil();
  ~MusicUtil();

  void playBackGroundMusic(const std::string& path, bool loop);
  // The platform's effect id (-1 when the sound cannot be played or effects are off).
  int playEffectMusic(const std::string& path);
  void StopBackGroundMusic();
  void StopAllEffect();
  void StopEffect(int effectId);
  void PauseEffect();
  void resumeEffect();
  // Music and effects hold still while the game is paused, and go on where they were.
  void pauseAll();
  void resumeAll();
  void setMusicVolume(float volume);
  void setEffectVolume(float volume);
  float getMusicVolume() const;
  float getEffectVolume() const;
  // Vibrates through the native side, only when the player's vibration switch is on.
  void enableDeviceVibrate(int milliseconds);

  bool isBgMusicOn = true;
  bool isEffectMusicOn = true;

 private:
  std::unique_ptr<engine::Audio> audio_;
};
