#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class MainThreadQueue;

// Music (one track at a time) and sound effects over SDL_mixer. Every play, stop, pause and
// volume change is also written to the trace (kind "sound"). Without a window (headless runs)
// nothing is opened or played: the trace is the whole effect. With a window and no sound card,
// SDL's dummy driver takes over so the game runs silently.
//
// Probing the sound system takes a tenth of a second, so the device opens on a worker thread and
// launch goes on meanwhile: music asked for until then starts once it is open (in the frame after
// at the latest), volumes apply then, and effects played before are silent. The same work decodes
// the effects the game names, so that none is decoded in the frame that first plays it. The
// browser has no threads and no probing: there the device opens on the main thread when first
// needed.
class Audio {
 public:
  // Starts opening the device when `withDevice`; otherwise only traces. Through `mainQueue` the
  // worker tells the main thread when the device is open; `effects` are decoded there too.
  explicit Audio(bool withDevice, const std::weak_ptr<MainThreadQueue>& mainQueue = {},
                 std::vector<std::string> effects = {});
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  // Waits for the device to open, if it is still opening.
  bool hasDevice();

  // Paths are resource paths ("Music/bgm_3.mp3").
  void playMusic(const std::string& path, bool loop);
  void stopMusic();
  // A paused track goes on from where it stood.
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float volume);  // 0..1
  float getMusicVolume() const { return musicVolume_; }

  // Returns the effect's id (> 0), or -1 when the sound cannot be played.
  int playEffect(const std::string& path, bool loop = false);
  void stopEffect(int id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  void setEffectsVolume(float volume);  // 0..1
  float getEffectsVolume() const { return effectsVolume_; }
  // The player's levels (0..1), over whatever volumes the game sets (traced as "level").
  void setLevels(float music, float effects);

 private:
  // The device is open and ready (finishing the opening if the worker is done); never waits.
  bool ready();
  void finishOpening();
  void startMusic();
  Mix_Chunk* chunkFor(const std::string& path);
  void trace(const char* op, const char* channel, const std::string& path, double value = -1, int id = 0);
  void applyVolumes();

  struct Opened {
    bool ok = false;
    std::map<std::string, Mix_Chunk*> chunks;  // the effects decoded ahead
  };
  bool open_ = false;
  std::future<Opened> opening_;
  std::shared_ptr<Audio*> self_;  // lets the worker's note to the main thread find us, or not
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  float musicLevel_ = 1;
  float effectsLevel_ = 1;
  _Mix_Music* music_ = nullptr;
  std::string musicPath_;  // playing, or to start once the device is open
  bool musicLoops_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<int> channelEffect_;          // effect id playing on each channel (0 = none)
  std::map<int, std::string> effectPaths_;  // id -> path, while it may still be playing
  int nextEffectId_ = 1;
};

}  // namespace engine
