/*
 * Tests the video player's events and the audio layer, with and without a sound device. Video
 * tests step frames by hand and compare the full list of events, so timing does not depend on the
 * wall clock. Without a device, audio changes are read back from trace records. With one, the
 * tests ask SDL_mixer itself what is playing, and have to allow for the device opening on a worker
 * thread.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>
#include <vector>

#include "UiFixture.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Trace.h"
#include "engine/platform/Audio.h"
#include "engine/ui/VideoPlayer.h"

using namespace engine;

namespace {
// Collects the sound records sent while it lives. The sink is shared by the whole program and
// holds a pointer to this object, so the destructor must take it away again.
struct TraceCapture {
  TraceCapture() {
    Trace::setSink([this](const nlohmann::json& r) {
      if (r.value("kind", "") == "sound") sounds.push_back(r);
    });
  }
  ~TraceCapture() { Trace::setSink(nullptr); }
  std::vector<nlohmann::json> sounds;
};
// A player on stage that records every event it sends.
struct VideoPlayerTest : ::testing::Test {
  VideoPlayerTest() {
    f.scene->addChild(player);
    player->addEventListener([this](VideoPlayer&, VideoPlayer::Event e) { events.push_back(e); });
  }
  // Members are set up in this order, so the fixture is ready before the player is created, and
  // the event list exists before the constructor adds the listener.
  UiFixture f;
  std::shared_ptr<VideoPlayer> player = VideoPlayer::create();
  std::vector<VideoPlayer::Event> events;
};
}  // namespace

TEST_F(VideoPlayerTest, CompletesAfterTheClipsOwnLengthAndPauseHoldsIt) {
  player->setFileName("Hall/logo.mp4");
  double length = player->getDuration();
  ASSERT_GT(length, 0.5);
  ASSERT_LT(length, 10);
  player->play();
  // Half the clip at 60 frames a second. For a length of 1.96 s this is 58 frames, and the second
  // half adds 58 + 2, in all 118 frames or about 1.97 s: just past the end. The two spare frames
  // make up for both halves rounding down.
  f.frames(static_cast<int>(length * 60 / 2));
  player->pause();
  // Ten seconds of pause, longer than the clip may be, so a clock that kept running would show up
  // as a Completed event.
  f.frames(600);
  EXPECT_TRUE(events.back() == VideoPlayer::Event::Paused);
  player->resume();
  f.frames(static_cast<int>(length * 60 / 2) + 2);
  EXPECT_EQ(events, (std::vector<VideoPlayer::Event>{VideoPlayer::Event::Playing, VideoPlayer::Event::Paused,
                                                     VideoPlayer::Event::Playing, VideoPlayer::Event::Completed}));
}

TEST_F(VideoPlayerTest, APauseBeforeTheFirstFrameStillResumesToTheEnd) {
  player->setFileName("Hall/logo.mp4");
  player->play();
  player->pause();
  player->resume();
  // No frame ran between play, pause and resume, so the whole length is still to come.
  f.frames(static_cast<int>(player->getDuration() * 60) + 2);
  EXPECT_EQ(events, (std::vector<VideoPlayer::Event>{VideoPlayer::Event::Playing, VideoPlayer::Event::Paused,
                                                     VideoPlayer::Event::Playing, VideoPlayer::Event::Completed}));
}

TEST_F(VideoPlayerTest, AClipThatCannotBeReadStopsInsteadOfCompleting) {
  player->setFileName("Hall/no-such-clip.mp4");
  player->play();
  f.frames(600);
  // Stopped comes alone: no Playing before it, and no Completed after 600 frames.
  EXPECT_EQ(events, (std::vector<VideoPlayer::Event>{VideoPlayer::Event::Stopped}));
}

TEST(Audio, WithoutADeviceEveryChangeIsTracedInstead) {
  TraceCapture trace;
  Audio audio(false);
  audio.playMusic("Music/bgm_1.mp3", true);
  // The same file played twice gets two handles, so one of them can be stopped without the other.
  int a = audio.playEffect("Music/gold.wav");
  int b = audio.playEffect("Music/gold.wav");
  EXPECT_NE(a, b);
  audio.stopEffect(a);
  audio.stopEffect(a);  // already stopped: nothing more happens
  audio.setMusicVolume(0.25f);
  // Asked for 2, the trace shows 1.0.
  audio.setEffectsVolume(2);  // clamped
  audio.stopMusic();
  std::vector<std::string> seen;
  for (auto& r : trace.sounds)
    seen.push_back(r["op"].get<std::string>() + " " + r["channel"].get<std::string>() + " " +
                   r["path"].get<std::string>());
  // Seven records for eight calls, since the second stop of the same effect leaves none. A music
  // volume change names the current track; the effects volume belongs to no single file, so its
  // path is empty and the entry ends in a space.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"play music Music/bgm_1.mp3", "play effect Music/gold.wav",
                                      "play effect Music/gold.wav", "stop effect Music/gold.wav",
                                      "volume music Music/bgm_1.mp3", "volume effect ", "stop music Music/bgm_1.mp3"}));
  EXPECT_EQ(trace.sounds[0]["loop"], true);
  EXPECT_DOUBLE_EQ(trace.sounds[4]["volume"].get<double>(), 0.25);
  EXPECT_DOUBLE_EQ(trace.sounds[5]["volume"].get<double>(), 1.0);
}

TEST(Audio, OpensARealOrDummyDeviceAndPlaysGeneratedSounds) {
  // With no sound card SDL's dummy driver must take over rather than leave the game mute-broken.
  FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR);
  Audio audio(true);
  ASSERT_TRUE(audio.hasDevice());
  audio.playMusic("Music/bgm_1.mp3", true);
  EXPECT_GT(audio.playEffect("Music/gold.wav"), 0);
  EXPECT_GT(audio.playEffect("Music/btn_click.mp3"), 0);
  // A missing file gives -1, while playing effects have handles above 0.
  EXPECT_EQ(audio.playEffect("Music/none.wav"), -1);
  audio.stopAllEffects();
  audio.stopMusic();
}

TEST(Audio, FallsBackToTheDummyDriverWhenTheSoundCardCannotBeOpened) {
  // The last argument overwrites a value already set. SDL looks at this variable when it starts
  // audio, so it has to be in place before the Audio object is made.
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    Audio audio(true);
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  }
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
}

namespace {

// The device opens on a worker thread: what was asked for meanwhile happens once it is open.
TEST(Audio, MusicAndVolumesAskedForWhileOpeningApplyOnceOpen) {
  // Sound paths are relative, so the root must be set before music is asked for.
  FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR);
  {
    Audio audio(true);
    audio.setMusicVolume(0.25f);
    audio.playMusic("Music/bgm_1.mp3", true);
    // The checks below follow with no wait of their own, so this call must return after the device
    // is open and the earlier requests have been applied.
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Passing -1 asks for the volume without changing it. A quarter of SDL_mixer's maximum of 128
    // is 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  }
  {
    // Nobody calls again: the worker's note through the main thread's queue starts the music.
    auto queue = std::make_shared<engine::MainThreadQueue>();
    // Handing over the queue gives the worker a way to report back to this thread, where drain()
    // runs what it posted.
    Audio audio(true, queue);
    audio.playMusic("Music/bgm_1.mp3", true);
    // Waits up to about 5 seconds. It asks SDL_mixer rather than the Audio object, because a call
    // such as hasDevice() could itself apply the waiting request and hide a missing note.
    for (int i = 0; i < 500 && !Mix_PlayingMusic(); ++i) {
      queue->drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.stopMusic();
  }
}

}  // namespace
