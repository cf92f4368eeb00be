/*
 * Runs the sound, vibration, scaling and view helpers inside a GameHarness and reads back what
 * they did. The sound tests work on trace records, which soundOps narrows to one kind of
 * operation, so they check what was asked of the audio layer and in what order. Tests of a single
 * action clear the trace after their setup so that earlier records do not count, while the volume
 * and level tests read the records that start-up itself leaves. The view tests step the harness by
 * frames or seconds and then look at node scale, rotation, colour and picture paths.
 */
#include <gtest/gtest.h>

#include "GameSettings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GameSettings.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/core/WindowUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/views/AppView.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "support/GameHarness.h"

namespace {
// Keeps the trace order, so callers may index the result by the order of the calls. A record with
// no "op" reads as an empty string and is left out of a search for a named operation.
std::vector<nlohmann::json> soundOps(const GameHarness& h, const std::string& op) {
  std::vector<nlohmann::json> out;
  for (auto& r : h.traceOf("sound"))
    if (r.value("op", "") == op) out.push_back(r);
  return out;
}
}  // namespace

TEST(MusicUtil, AFreshInstallPlaysAtFullVolume) {
  GameHarness h("music-fresh");
  EXPECT_FLOAT_EQ(musicUtil->getMusicVolume(), 1);
  EXPECT_FLOAT_EQ(musicUtil->getEffectVolume(), 1);
  auto volumes = soundOps(h, "volume");
  // An ASSERT, because the indexing below would run past the end if fewer records came back.
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0]["channel"], "music");
  EXPECT_EQ(volumes[1]["channel"], "effect");
  for (auto& v : volumes) EXPECT_DOUBLE_EQ(v["volume"].get<double>(), 1.0);
}

// The player's levels from the settings sit over the game's own volumes, which stay as stored.
TEST(MusicUtil, SettingsLevelsApplyOverTheGamesVolumes) {
  // Set before the harness is built, since the level records checked below come from its start-up.
  gameSettings().musicVolume = 0.25;
  gameSettings().effectVolume = 0.5;
  GameHarness h("music-levels");
  // Reset at once: the settings are global, and a failing ASSERT further down leaves the test
  // early, which would carry these levels into later tests.
  gameSettings() = GameSettings{};
  auto levels = soundOps(h, "level");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0]["channel"], "music");
  EXPECT_DOUBLE_EQ(levels[0]["volume"].get<double>(), 0.25);
  EXPECT_EQ(levels[1]["channel"], "effect");
  EXPECT_DOUBLE_EQ(levels[1]["volume"].get<double>(), 0.5);
  EXPECT_FLOAT_EQ(musicUtil->getMusicVolume(), 1);
}

TEST(MusicUtil, StoredVolumesAreUsedOnTheNextLaunch) {
  GameHarness h("music-stored");
  // Written after the first start-up, so the restart is what brings them into use. The two values
  // differ so that swapped keys would be noticed.
  readWriter->saveInfoToCache(GameConfig::saveValueType::kTypeFloat, "musicValue", 0.5f);
  readWriter->saveInfoToCache(GameConfig::saveValueType::kTypeFloat, "effectValue", 0.25f);
  h.restart();
  EXPECT_FLOAT_EQ(musicUtil->getMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(musicUtil->getEffectVolume(), 0.25f);
}

TEST(MusicUtil, EffectsSoundWhateverTheMusicSwitchSays) {
  GameHarness h("music-off");
  appModel->getGameInfoModel()->setCurrMusicIsOn(false);
  // Cleared after the switch is set, so that only the play and the stop made here are counted.
  h.trace.clear();
  int id = musicUtil->playEffectMusic("Music/gold.wav");
  EXPECT_GT(id, 0);
  musicUtil->StopEffect(id);
  auto plays = soundOps(h, "play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]["path"], "Music/gold.wav");
  EXPECT_EQ(plays[0]["channel"], "effect");
  EXPECT_EQ(soundOps(h, "stop").size(), 1u);
}

TEST(MusicUtil, TheMusicSwitchSilencesOnlyTheRunsMusic) {
  for (bool on : {true, false}) {
    GameHarness h(on ? "run-music-on" : "run-music-off");
    appModel->getGameInfoModel()->setCurrMusicIsOn(on);
    // The switch is set in one run and the game scene is entered in the next, so its value has to
    // survive the stop and start.
    h.stop();
    h.trace.clear();
    h.start({"kSceneGame"});
    h.advance(1.5);
    std::vector<std::string> music, effects;
    for (auto& r : soundOps(h, "play"))
      (r["channel"] == "music" ? music : effects).push_back(r["path"].get<std::string>());
    if (on) {
      ASSERT_EQ(music.size(), 1u);
      // rfind with start position 0 can match only at the beginning, which makes this a prefix
      // test: 0 means the path starts with "Music/bgm_".
      EXPECT_EQ(music[0].rfind("Music/bgm_", 0), 0u) << music[0];
    } else {
      // The message is evaluated only when the check fails, and then music has a first element to
      // show.
      EXPECT_TRUE(music.empty()) << music.front();
    }
    EXPECT_NE(std::find(effects.begin(), effects.end(), "Music/time_1.wav"), effects.end())
        << "the countdown sounds " << (on ? "with" : "without") << " music";
  }
}

TEST(MusicUtil, MusicAndStopsAreTracedWithTheirChannel) {
  GameHarness h("music-trace");
  h.trace.clear();
  musicUtil->playBackGroundMusic("Music/bgm_3.mp3", true);
  musicUtil->PauseEffect();
  musicUtil->resumeEffect();
  musicUtil->StopAllEffect();
  musicUtil->StopBackGroundMusic();
  std::vector<std::string> seen;
  for (auto& r : h.traceOf("sound")) seen.push_back(r["op"].get<std::string>() + " " + r["channel"].get<std::string>());
  EXPECT_EQ(seen,
            (std::vector<std::string>{"play music", "pause effect", "resume effect", "stop effect", "stop music"}));
  EXPECT_EQ(h.traceOf("sound").front()["path"], "Music/bgm_3.mp3");
}

TEST(MusicUtil, VibratesOnlyWhenTheVibrationSwitchIsOn) {
  for (bool on : {false, true}) {
    GameHarness h(on ? "vibrate-on" : "vibrate-off");
    appModel->getGameInfoModel()->setCurrVibrateIsOn(on);
    h.trace.clear();
    musicUtil->enableDeviceVibrate(300);
    EXPECT_EQ(h.traceOf("native").size(), on ? 1u : 0u);
    EXPECT_EQ(h.traceOf("vibrate").size(), on ? 1u : 0u);
  }
}

// Layouts are in design units, so the pixels a frame has do not matter, only its shape: a panel
// shrinks only on a frame that shows less than the design's 1334 units of height.
TEST(WindowUtil, FitScaleComesFromTheDesignPictureNotThePixels) {
  GameHarness h("window-fit");
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{750, 1334, 1}, {1500, 2668, 1}, {375, 667, 1}, {1080, 2400, 1}, {1536, 2048, 1000.0f / 1334}};
  // For 1536x2048 the 750-unit width shows 2048 * 750 / 1536 = 1000 units of height, hence 1000 /
  // 1334. For 1080x2400 it shows about 1667, and the scale stays at 1 instead of growing.
  for (auto c : cases) {
    h.director().setFrameSize(c.w, c.h);
    EXPECT_NEAR(windowUtil->getWindowScaleFit(), c.scale, 1e-4) << c.w << "x" << c.h;
  }
}

TEST(AppUtilViews, GreyButtonsTintOnlyThePressedPicture) {
  GameHarness h("grey-button");
  auto grey = appUtil->getClickGrayButton("Common/btn_close.png");
  EXPECT_EQ(grey->getSelectedImage()->getColor(), (engine::Color3B{166, 166, 166}));
  EXPECT_EQ(grey->getNormalImage()->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(grey->getSelectedImage()->getPath(), "Common/btn_close.png");
  auto plain = appUtil->getClickNoGrayBtn("Common/btn_close.png");
  EXPECT_EQ(plain->getSelectedImage()->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(plain->getSelectedImage()->getPath(), "Common/btn_close.png");
}

TEST(AppUtilViews, FrameAnimationNumbersEveryPictureFromFirstToLast) {
  GameHarness h("frames");
  auto a = appUtil->getAnimationBySpriteFrame("Air/air_effect/effect_8/effect_8_%d.png", 1, 3, 0.05f);
  EXPECT_EQ(a->getFrames(), (std::vector<std::string>{"Air/air_effect/effect_8/effect_8_1.png",
                                                      "Air/air_effect/effect_8/effect_8_2.png",
                                                      "Air/air_effect/effect_8/effect_8_3.png"}));
  EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 0.05f);
  // A first number above the last yields no frames rather than counting down.
  EXPECT_TRUE(appUtil->getAnimationBySpriteFrame("x_%d.png", 3, 2, 0.1f)->getFrames().empty());
}

TEST(AppUtilViews, PopInEndsAtFullSizeAndShakeWaitsThenWobblesForever) {
  GameHarness h("shake");
  auto dialog = engine::Node::create();
  appView->addTo(GameConfig::appViewItemProperty::kDialogGround, dialog);
  appUtil->doScaleAction(dialog);
  // Six frames are a tenth of a second at 60 frames a second, where the pop-in overshoots to 1.2
  // before settling at 1.
  h.step(6);
  EXPECT_NEAR(dialog->getScale(), 1.2f, 1e-3);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(dialog->getScale(), 1);

  auto icon = engine::Node::create();
  appView->addTo(GameConfig::appViewItemProperty::kDialogGround, icon);
  appUtil->doShakeAnimation(icon, 1.3f);
  h.advance(0.9);
  EXPECT_FLOAT_EQ(icon->getRotation(), 0) << "still waiting";
  // Whatever the wait (1 or 2 s), within 3.2 s the wobble has turned it and scaled it.
  float maxTurn = 0, maxScale = 1;
  // Stepped one frame at a time so that the peaks are not jumped over; 140 frames add about 2.3 s
  // to the 0.9 s already waited. The tolerances below allow for a peak that falls between two
  // frames.
  for (int i = 0; i < 140; ++i) {
    h.step(1);
    maxTurn = std::max(maxTurn, std::abs(icon->getRotation()));
    maxScale = std::max(maxScale, icon->getScale());
  }
  EXPECT_NEAR(maxTurn, 25, 0.5);
  EXPECT_NEAR(maxScale, 1.3f, 0.01);
  EXPECT_EQ(icon->getNumberOfRunningActions(), 1u) << "repeats forever";
}

TEST(AppRes, ClickSoundsNameFilesThatExist) {
  GameHarness h("app-res");
  for (const char* path : {AppRes::BG_ADD_POWER, AppRes::BG_LOGIN_MUSIC, AppRes::BUTTON_CLOSE})
    EXPECT_TRUE(engine::FileUtils::resourceExists(path)) << path;
}
