/*
 * Puts the game's switches and stored volumes in front of one engine::Audio object, which does the
 * playing. The constructor creates that object with the effects to decode early, then hands it the
 * levels and volumes. The on/off flags are read when a sound is asked to start, so clearing one
 * does not stop a sound that already plays. Vibration bypasses the audio object and goes to the
 * platform.
 */
#include "app/core/MusicUtil.h"

#include <string>
#include <vector>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/platform/platformFunction.h"
#include "engine/app/Director.h"
#include "engine/platform/Audio.h"

namespace {
// No director counts as no window, the same as a headless one.
bool gameHasWindow() {
  auto* d = engine::Director::get();
  return d && !d->isHeadless();
}
// Handed over as a weak pointer, so the audio object does not own the queue.
std::weak_ptr<engine::MainThreadQueue> mainQueue() {
  auto* d = engine::Director::get();
  return d ? d->getMainQueue() : nullptr;
}

// Every sound the game plays as an effect, decoded while the device opens: a death, a star or a
// pickup then costs no decoding in its frame.
const std::vector<std::string>& effectSounds() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. An effect added to the game belongs in this list as well if it is to be decoded early.
  static const std::vector<std::string> sounds = {
      AppRes::BG_ADD_POWER, AppRes::BG_LOGIN_MUSIC, AppRes::BUTTON_CLOSE, "Music/dead_bombom.mp3", "Music/gold.wav",
      "Music/magnet.mp3",   "Music/shield.wav",     "Music/speed_up.mp3", "Music/time_1.wav",      "Music/time_2.wav",
  };
  return sounds;
}
}  // namespace

MusicUtil::MusicUtil() : audio_(std::make_unique<engine::Audio>(gameHasWindow(), mainQueue(), effectSounds())) {
  // The levels from the settings and the player's own volumes are handed over separately, and
  // setMusicVolume() or setEffectVolume() later changes just the player's part. Without a
  // readWriter both volumes are 1.
  audio_->setLevels(static_cast<float>(gameSettings().musicVolume), static_cast<float>(gameSettings().effectVolume));
  setMusicVolume(readWriter ? readWriter->getFloat("musicValue", 1) : 1);
  setEffectVolume(readWriter ? readWriter->getFloat("effectValue", 1) : 1);
}

MusicUtil::~MusicUtil() = default;

void MusicUtil::playBackGroundMusic(const std::string& path, bool loop) {
  // A request made while music is off is not remembered: setting the flag later starts nothing
  // until this is called again.
  if (isBgMusicOn) audio_->playMusic(path, loop);
}

int MusicUtil::playEffectMusic(const std::string& path) { return isEffectMusicOn ? audio_->playEffect(path) : -1; }

void MusicUtil::StopBackGroundMusic() { audio_->stopMusic(); }
void MusicUtil::StopAllEffect() { audio_->stopAllEffects(); }
void MusicUtil::StopEffect(int effectId) { audio_->stopEffect(effectId); }
void MusicUtil::PauseEffect() { audio_->pauseAllEffects(); }
void MusicUtil::resumeEffect() { audio_->resumeAllEffects(); }
void MusicUtil::pauseAll() {
  audio_->pauseMusic();
  audio_->pauseAllEffects();
}
void MusicUtil::resumeAll() {
  audio_->resumeMusic();
  audio_->resumeAllEffects();
}
void MusicUtil::setMusicVolume(float volume) { audio_->setMusicVolume(volume); }
void MusicUtil::setEffectVolume(float volume) { audio_->setEffectsVolume(volume); }
float MusicUtil::getMusicVolume() const { return audio_->getMusicVolume(); }
float MusicUtil::getEffectVolume() const { return audio_->getEffectsVolume(); }

void MusicUtil::enableDeviceVibrate(int milliseconds) {
  // Without a model the switch cannot be read, and that counts as off.
  if (!appModel || !appModel->getGameInfoModel()->getCurrVibrateIsOn()) return;
  platformFunction::enableDeviceVibrate(milliseconds);
}
