/*
 * Plays one music track and a fixed number of effect channels through SDL_mixer, whose device may
 * still be opening on another thread. The public calls write their trace, store what was asked
 * for, and go to the mixer only when ready() says the device is open. The first ready() or
 * hasDevice() that finds the opening done runs finishOpening, which takes over the decoded effects
 * and applies the stored volumes and music path.
 */
#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Trace.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Work.h"

namespace engine {
namespace {
constexpr int kChannels = 16;
constexpr std::size_t kRememberedSilentEffects = 64;

// Rounded to the nearest step: with MIX_MAX_VOLUME at 128, 0.5 gives 64 and 0.999 gives 128.
int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  // Undoing the first step leaves nothing half started, so openMixer can try again with another
  // driver.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// On the worker thread: touches only the mixer, nothing of the Audio object.
bool openMixer() {
  Mix_Init(MIX_INIT_MP3);
  if (!tryOpen()) {
    // SDL does not fall back by itself: no sound card means the silent driver.
    engine::log::warn("audio: %s; using the dummy driver", SDL_GetError());
    // SDL reads this variable when the audio subsystem starts, so it has to be set before the
    // second tryOpen.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!tryOpen()) {
      engine::log::warn("audio: no audio at all: %s", Mix_GetError());
      return false;
    }
  }
  // Has to agree with the size finishOpening gives channelEffect_, which is indexed by mixer
  // channel.
  Mix_AllocateChannels(kChannels);
  return true;
}
}  // namespace

Audio::Audio(bool withDevice, const std::weak_ptr<MainThreadQueue>& queue, std::vector<std::string> effects) {
  if (!withDevice) return;
  // The worker's note holds this shared cell and not the object. The destructor sets the cell to
  // null, so a note that runs after it does nothing.
  self_ = std::make_shared<Audio*>(this);
  opening_ = std::async(workLaunch(), [queue, self = self_, effects = std::move(effects)] {
    Opened opened;
    opened.ok = openMixer();
    // Nothing plays before the device is handed over, so decoding here meets no one.
    for (const auto& path : effects)
      if (Mix_Chunk* c = opened.ok ? Mix_LoadWAV(FileUtils::fullPathFor(path).c_str()) : nullptr)
        opened.chunks.emplace(path, c);
    SDL_TLSCleanup();  // what SDL kept for this thread (its error text) goes with it
    // Music waiting for the device starts without anyone having to ask again.
    if (auto q = queue.lock())
      q->post([self] {
        if (*self) (*self)->ready();
      });
    return opened;
  });
}

Audio::~Audio() {
  if (self_) *self_ = nullptr;
  // Waits for a worker that is still opening, so that its device and decoded effects are taken
  // over and released below. Sounds are halted before their data is freed, because the mixer reads
  // from it while they play.
  if (!hasDevice()) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [_, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::hasDevice() {
  if (opening_.valid()) finishOpening();
  return open_;
}

// A wait of zero only asks for the state. Timeout means the worker is still busy; a deferred
// opening reports a status of its own and runs here, inside finishOpening's get().
bool Audio::ready() {
  // Opening that was put off for the main thread (the browser's) is done at the first need.
  if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) finishOpening();
  return open_;
}

void Audio::finishOpening() {
  // get() leaves the future invalid, so this runs once. It has to come before applyVolumes, which
  // calls ready() and would otherwise end up here again.
  Opened opened = opening_.get();
  open_ = opened.ok;
  if (!open_) return;
  chunks_ = std::move(opened.chunks);
  channelEffect_.assign(kChannels, 0);
  applyVolumes();
  if (!musicPath_.empty()) startMusic();
}

void Audio::applyVolumes() {
  if (!ready()) return;
  // The game's volume and the player's level multiply: 0.5 at level 0.5 gives 0.25, which is 32 of
  // 128 for the mixer.
  Mix_VolumeMusic(mixerVolume(musicVolume_ * musicLevel_));
  Mix_Volume(-1, mixerVolume(effectsVolume_ * effectsLevel_));
}

void Audio::setLevels(float music, float effects) {
  musicLevel_ = std::clamp(music, 0.0f, 1.0f);
  effectsLevel_ = std::clamp(effects, 0.0f, 1.0f);
  trace("level", "music", "", musicLevel_);
  trace("level", "effect", "", effectsLevel_);
  applyVolumes();
}

void Audio::pauseMusic() {
  trace("pause", "music", musicPath_);
  if (ready()) Mix_PauseMusic();
}

void Audio::resumeMusic() {
  trace("resume", "music", musicPath_);
  if (ready()) Mix_ResumeMusic();
}

void Audio::trace(const char* op, const char* channel, const std::string& path, double value, int id) {
  if (!Trace::enabled()) return;
  nlohmann::json f{{"op", op}, {"channel", channel}, {"path", path}};
  // The defaults, -1 and 0, leave their field out; a volume of 0 is a real value and is written.
  if (value >= 0) f["volume"] = value;
  if (id != 0) f["id"] = id;
  Trace::emit("sound", f);
}

void Audio::playMusic(const std::string& path, bool loop) {
  if (Trace::enabled()) Trace::emit("sound", {{"op", "play"}, {"channel", "music"}, {"path", path}, {"loop", loop}});
  // Kept even while the device is opening. A second call before then replaces the first, so only
  // the last track asked for starts.
  musicPath_ = path;
  musicLoops_ = loop;
  if (ready()) startMusic();
}

void Audio::startMusic() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  // A failed load leaves music_ null, so the old track, freed just above, is not freed again by
  // the next start or the destructor.
  music_ = Mix_LoadMUS(FileUtils::fullPathFor(musicPath_).c_str());
  if (!music_) {
    engine::log::warn("audio: cannot load music %s: %s", musicPath_.c_str(), Mix_GetError());
    return;
  }
  if (Mix_PlayMusic(music_, musicLoops_ ? -1 : 1) != 0)
    engine::log::warn("audio: cannot play music %s: %s", musicPath_.c_str(), Mix_GetError());
}

void Audio::stopMusic() {
  trace("stop", "music", musicPath_);
  // This also calls off a track that is waiting for the device, since finishOpening starts music
  // only when a path is set.
  musicPath_.clear();
  if (!ready()) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
}

void Audio::setMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  trace("volume", "music", musicPath_, musicVolume_);
  applyVolumes();
}

// Chunks stay loaded until the destructor, so playing a path again costs only a lookup. A failed
// load is not remembered: the next play tries the file again and warns again.
Mix_Chunk* Audio::chunkFor(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(FileUtils::fullPathFor(path).c_str());
  if (!c) {
    engine::log::warn("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  chunks_[path] = c;
  return c;
}

int Audio::playEffect(const std::string& path, bool loop) {
  int id = nextEffectId_++;
  trace("play", "effect", path, -1, id);
  if (!ready()) {
    // Nothing ever ends without a device: remember only the recent ones for stopEffect.
    effectPaths_[id] = path;
    // Ids only grow and the map is sorted by them, so begin() is the oldest: the 65th silent
    // effect drops the first.
    if (effectPaths_.size() > kRememberedSilentEffects) effectPaths_.erase(effectPaths_.begin());
    return id;
  }
  Mix_Chunk* c = chunkFor(path);
  if (!c) return -1;
  // -1 as the channel takes any free one, and the call gives -1 when all are busy. The last
  // argument counts repeats, so 0 plays once.
  int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(channelEffect_.size())) return -1;
  // A channel is reused once its sound ends; forget the effect that played there before.
  if (int old = channelEffect_[channel]) effectPaths_.erase(old);
  channelEffect_[channel] = id;
  effectPaths_[id] = path;
  return id;
}

void Audio::stopEffect(int id) {
  auto it = effectPaths_.find(id);
  // An id whose channel has been reused is already gone from the map, so a late stop ends here and
  // cannot cut off the newer sound.
  if (it == effectPaths_.end()) return;
  trace("stop", "effect", it->second, -1, id);
  effectPaths_.erase(it);
  if (!ready()) return;
  for (int ch = 0; ch < static_cast<int>(channelEffect_.size()); ++ch) {
    if (channelEffect_[ch] != id) continue;
    channelEffect_[ch] = 0;
    Mix_HaltChannel(ch);
  }
}

void Audio::stopAllEffects() {
  trace("stop", "effect", "");
  effectPaths_.clear();
  if (!ready()) return;
  std::fill(channelEffect_.begin(), channelEffect_.end(), 0);
  Mix_HaltChannel(-1);
}

void Audio::pauseAllEffects() {
  trace("pause", "effect", "");
  if (ready()) Mix_Pause(-1);
}

void Audio::resumeAllEffects() {
  trace("resume", "effect", "");
  if (ready()) Mix_Resume(-1);
}

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  trace("volume", "effect", "", effectsVolume_);
  // Set on all channels at once, so effects already playing change too.
  applyVolumes();
}

}  // namespace engine
