// Every file the game can ask for, expanded here from the game's own rules (not from the generator's
// table), must be in the generated folder and open as what its extension says.

#include "config/PlaneBody.h"
#include "engine/ui/SkeletonData.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "config/PlaneBody.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kResDir = UPDRAFT_TEST_RES_DIR;

std::string num(int n) { return std::to_string(n); }

// Both ends are included: first 1 and last 3 append three paths. With last below first nothing is
// added.
void addRange(std::vector<std::string>& out, const std::string& before, int first, int last, const std::string& after) {
  for (int n = first; n <= last; ++n) out.push_back(before + num(n) + after);
}

// A digit folder, the digits a screen draws from it, and the extra pictures it uses.
struct DigitFolder {
  std::string prefix;
  // Both bounds are included, and some folders start at 1 because they hold no zero.
  int lowest, highest;
  std::vector<std::string> extras;
};

// Built on first use and shared by the list of expected files and the test of digit heights, so a
// folder added here is covered by both.
const std::vector<DigitFolder>& digitFolders() {
  static const std::vector<DigitFolder> folders = {
      {"Fail/num1/", 0, 9, {}},
      {"Fail/num2/", 0, 9, {}},
      {"Fail/num3/", 0, 9, {}},
      {"Air/battle/num2/", 1, 5, {"go.png"}},
      {"Air/battle/num3/", 1, 5, {"x.png"}},
      {"Reliver/", 1, 5, {}},
      {"Hall/num1/", 0, 9, {"jia.png"}},
      {"Achievement/num1/", 0, 9, {}},
      {"Shop/num1/", 0, 9, {}},
      {"Property/1/", 0, 9, {}},
      {"Property/2/", 0, 9, {"dian.png"}},
      {"Property/3/", 0, 9, {}},
      {"Rank/num1/", 0, 9, {"m.png"}},
      {"Rank/num2/", 0, 9, {"m.png"}},
      {"Rank/num3/", 0, 9, {}},
  };
  return folders;
}

// Frames of the looping aura of the top planes, by plane type.
const std::map<int, int> kAuraFrames = {{8, 16}, {9, 16}, {10, 64}, {11, 32}};

// Builds the paths relative to the resource folder: first the fixed names, then the numbered
// families expanded from their ranges. The existence test and the format test both walk this list,
// so one new entry is checked in both ways.
std::vector<std::string> expectedResources() {
  std::vector<std::string> r = {
      // Shared widgets and the logo.
      "Common/bg_loading.png",
      "Common/bg_common_tip.png",
      "Common/logo_com.png",
      "Common/btn_close.png",
      "Common/bg_white.png",
      "Common/bg_common.png",
      "Hall/logo.mp4",
      // Sounds played by name.
      "Music/btn_click.mp3",
      "Music/btn_start.mp3",
      "Music/button_close.wav",
      "Music/time_1.wav",
      "Music/time_2.wav",
      "Music/dead_bombom.mp3",
      "Music/speed_up.mp3",
      "Music/gold.wav",
      "Music/magnet.mp3",
      "Music/shield.wav",
      // The run.
      "Air/battle/bg_guide.png",
      "Air/battle/icon_speed.png",
      "Air/battle/bg_speed.png",
      "Air/obstacle/bg_frontAirPlane.png",
      "Air/obstacle/bg_footFire.png",
      "Prop/icon_jiasu.png",
      "Prop/icon_hudun1.png",
      "Prop/icon_citie.png",
      "Prop/icon_hudun2.png",
      "Prop/icon_finger1.png",
      "Prop/txt_bg.png",
      "Prop/txt_level.png",
      "Prop/btn_ues.png",
      "Hall/icon_star.png",
      "Shop/icon_star.png",
      "Spine/skeleton.json",
      "Spine/skeleton.atlas",
      // Run end.
      "Reliver/btn_ads.png",
      "Fail/txt_score.png",
      "Fail/txt_best.png",
      "Fail/frame_touxiang.png",
      "Fail/frame_touxiang2.png",
      "Fail/bg_name.png",
      "Fail/frame_paiming.png",
      "Rank/rank_circle.png",
      "Login/btn_return.png",
      "Maingame/btn_home.png",
      "Maingame/btn_task.png",
      "Maingame/btn_set.png",
      "Maingame/btn_sound.png",
      "Maingame/btn_nosound.png",
      "Maingame/btn_shock.png",
      "Maingame/btn_noshock.png",
      // Front screens.
      "Guide/bg_guide1.png",
      "Hall/main_bg1.png",
      "Hall/bg_2.png",
      "Hall/bg_title.png",
      "Hall/main_bg2.png",
      "Hall/frame_touxiang.png",
      "Hall/bg_gold_circle.png",
      "Hall/bg_gold_star.png",
      "Hall/icon_qiandao.png",
      "Hall/btn_rank.png",
      "Login/btn_start.png",
      "Maingame/btn_shop.png",
      "Information/bg_imformation.png",
      "Information/frame_touxiang.png",
      "Information/bg_name.png",
      "Information/icon_xiugai.png",
      "Achievement/title_achievement.png",
      "Achievement/frame_txt.png",
      "Achievement/bg_reach.png",
      // Shop, dialogs, sign-in, leaderboards.
      "Shop/btn_buy.png",
      "Shop/btn_use.png",
      "Shop/btn_using.png",
      "Sign/btn_get.png",
      "Shop/title_air.png",
      "Shop/frame_num.png",
      "Shop/x.png",
      "Property/bg_property.png",
      "Property/title_property.png",
      "Property/font_1.png",
      "Getprops/btn_ok.png",
      "Getprops/bg_jinbi.png",
      "Getprops/title_get.png",
      "Getprops/bg_get.png",
      "Sign/bg_qiandao.png",
      "Sign/frame_wupin.png",
      "Sign/frame_mengban.png",
      "Sign/icon_get.png",
      "Rank/btn_gold_normal.png",
      "Rank/btn_gold_pre.png",
      "Rank/btn_score_normal.png",
      "Rank/btn_score_pre.png",
      "Rank/bg_rank.png",
      "Rank/bg_line.png",
      "Rank/frame_pm.png",
      "Rank/frame_ziji.png",
      "Rank/frame_paiming.png",
  };
  addRange(r, "Music/bgm_", 1, 10, ".mp3");
  addRange(r, "Animation/effect_dead/dead_", 1, 6, ".png");
  addRange(r, "Animation/effect_front/front_", 1, 4, ".png");
  addRange(r, "Air/battle/role_plane", 1, 11, ".png");
  addRange(r, "Shop/role_plane", 1, 11, ".png");
  addRange(r, "Air/battle/effect_", 1, 5, ".png");
  addRange(r, "Air/obstacle/bg_stone", 1, 3, ".png");
  addRange(r, "Prop/bg_jiantou", 1, 3, ".png");
  addRange(r, "Information/head_big/h", 1, 4, ".png");
  addRange(r, "Rank/head_bg", 1, 4, ".png");
  addRange(r, "Rank/icon_", 1, 3, ".png");
  // Twelve paths, with the map number in both the folder and the file name: map 2 with main_bg_jin
  // gives Air/battle/map_bg_2/main_bg_jin2.png.
  for (int map = 1; map <= 4; ++map)
    for (const char* layer : {"main_bg", "main_bg_jin", "main_bg_yuan"})
      r.push_back("Air/battle/map_bg_" + num(map) + "/" + layer + num(map) + ".png");
  // The type appears twice in each path and the frame comes last: type 8 runs from
  // Air/air_effect/effect_8/effect_8_1.png to effect_8_16.png.
  for (const auto& [type, frames] : kAuraFrames)
    addRange(r, "Air/air_effect/effect_" + num(type) + "/effect_" + num(type) + "_", 1, frames, ".png");
  // Two pictures for each of seven days, from Sign/txt_1_1.png to Sign/txt_7_2.png.
  for (int day = 1; day <= 7; ++day)
    for (int variant = 1; variant <= 2; ++variant) r.push_back("Sign/txt_" + num(day) + "_" + num(variant) + ".png");
  // Trap pictures: the Obstacle rows' res, the two cannons naming their missile after a comma.
  for (const char* res : {"obstacle_feibiao_1", "obstacle_guidao_1", "obstacle_liuxing_1", "obstacle_yunshi_1",
                          "obstacle_yunshi_2", "obstacle_lici_1", "obstacle_lici_2", "obstacle_paotai_1",
                          "obstacle_daodan_1", "obstacle_paotai_2", "obstacle_daodan_2"})
    r.push_back(std::string("Air/obstacle/") + res + ".png");
  // Task texts of the achievement table.
  for (int m : {200, 500, 700, 1000, 1500, 2000, 2500, 3000})
    r.push_back("Achievement/txt/txt_flight_" + num(m) + ".png");
  for (int d : {5, 20, 50, 100, 200, 300}) r.push_back("Achievement/txt/txt_dead_" + num(d) + ".png");
  for (int s : {60, 120, 240, 300}) r.push_back("Achievement/txt/txt_acceleration_" + num(s) + ".png");
  // The digits come from the folder's range and the extras are whole file names: Property/2/ gives
  // 0.png to 9.png and then dian.png.
  for (const DigitFolder& f : digitFolders()) {
    addRange(r, f.prefix, f.lowest, f.highest, ".png");
    for (const std::string& extra : f.extras) r.push_back(f.prefix + extra);
  }
  return r;
}

// A file that cannot be opened comes back as an empty string, so callers see it as empty content
// and not as an error. Binary mode keeps the bytes as stored, which the signature checks rely on.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The result keeps its leading dot, as in ".png", and the comparisons in the tests include it.
std::string extensionOf(const std::string& path) { return fs::path(path).extension().string(); }

// Surfaces are allocated by SDL and have to go back through SDL_FreeSurface, not delete. The
// unique_ptr skips this call for null.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A picture as 32-bit RGBA, whatever its stored format; null when it does not load.
SurfacePtr loadRgba(const std::string& path) {
  SurfacePtr loaded(IMG_Load((kResDir / path).c_str()));
  if (!loaded) return nullptr;
  // The conversion makes a new surface, so the loaded one is freed on return and the caller owns
  // only the converted copy.
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Expects a surface from loadRgba and a position inside it; neither is checked here. Row 0 is the
// top of the picture.
std::uint8_t alphaAt(SDL_Surface* s, int x, int y) {
  // Rows are pitch bytes apart, which may be more than 4 bytes times the width because of padding.
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  // RGBA32 stores red, green, blue and alpha in that byte order on every platform, so alpha is the
  // fourth byte of the pixel.
  return row[x * 4 + 3];
}

// Names of the top-level boxes of an MP4 file.
std::set<std::string> topLevelBoxes(const std::string& bytes) {
  std::set<std::string> boxes;
  std::size_t at = 0;
  // A box header takes 8 bytes, a size and a name. The walk stops when fewer remain, which also
  // covers a size that points past the end of the data.
  while (at + 8 <= bytes.size()) {
    std::uint64_t size = 0;
    // The size is stored with its highest byte first: 00 00 00 20 gives 32. The cast keeps bytes
    // from 0x80 up from being sign-extended into the upper bits.
    for (int i = 0; i < 4; ++i) size = (size << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    boxes.insert(bytes.substr(at + 4, 4));
    // A size of 0 means the box runs to the end of the file, and 1 means a longer size field
    // follows. Stepping by 0 would loop forever, so the walk ends here, after the name has been
    // recorded.
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

// Opens SDL's image and sound libraries once for the whole suite, since the tests decode the files
// with them and not only look at their bytes.
class ResourceAudit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The dummy driver lets the suite run on machines without a sound device. It has to be set
    // before the audio subsystem starts, which is when SDL chooses its driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested and not the
    // whole value.
    ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    Mix_Init(MIX_INIT_MP3);
    // SDL_mixer needs an open device before it can load sounds, because chunks are converted to
    // the device's format on loading.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    // Closes in the reverse order of the setup: the device before the mixer, and SDL's audio last.
    Mix_CloseAudio();
    Mix_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // other suites of this program may still use SDL
  }
};

TEST_F(ResourceAudit, EveryResourceTheGameAsksForIsGenerated) {
  // Collects every missing path before failing, so a single run reports how many there are as well
  // as the first.
  std::vector<std::string> missing;
  for (const std::string& path : expectedResources())
    if (!fs::is_regular_file(kResDir / path)) missing.push_back(path);
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << (missing.empty() ? "" : missing.front());
}

// Checks each file twice: by its leading bytes, so that a file with the wrong extension is
// noticed, and by loading it through the library, so that a good header over broken content is
// noticed too.
TEST_F(ResourceAudit, EveryResourceOpensAsItsExtensionSays) {
  for (const std::string& path : expectedResources()) {
    SCOPED_TRACE(path);
    std::string ext = extensionOf(path);
    std::string bytes = readFile(kResDir / path);
    // Ends the test on an empty or unreadable file, because the branches below index into the
    // bytes.
    ASSERT_FALSE(bytes.empty());
    if (ext == ".png") {
      EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
      SurfacePtr s = loadRgba(path);
      ASSERT_TRUE(s) << IMG_GetError();
      EXPECT_GT(s->w, 0);
    } else if (ext == ".wav") {
      // A plain WAV header is 44 bytes long, so the reads at 20 and 34 below stay inside the data.
      ASSERT_GE(bytes.size(), 44u);
      EXPECT_EQ(bytes.substr(0, 4), "RIFF");
      // Eight characters at once, so the format chunk has to follow the WAVE mark directly; the
      // fixed offsets below depend on that.
      EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
      // Both fields are 16 bits wide with the low byte first, so reading that byte is enough for 1
      // and 16.
      EXPECT_EQ(static_cast<std::uint8_t>(bytes[20]), 1) << "PCM";
      EXPECT_EQ(static_cast<std::uint8_t>(bytes[34]), 16) << "16-bit";
      Mix_Chunk* chunk = Mix_LoadWAV((kResDir / path).c_str());
      EXPECT_NE(chunk, nullptr) << Mix_GetError();
      // The check above lets the test go on after a failure, so the chunk may be null here.
      if (chunk) Mix_FreeChunk(chunk);
    } else if (ext == ".mp3") {
      // An MPEG frame starts with eleven set bits: a full 0xff and the top three of the next byte.
      // For 0xfb the mask 0xe0 leaves 0xe0, which matches. A file may instead open with an ID3
      // tag.
      bool frameSync =
          static_cast<std::uint8_t>(bytes[0]) == 0xff && (static_cast<std::uint8_t>(bytes[1]) & 0xe0) == 0xe0;
      EXPECT_TRUE(frameSync || bytes.substr(0, 3) == "ID3");
      Mix_Music* music = Mix_LoadMUS((kResDir / path).c_str());
      ASSERT_NE(music, nullptr) << Mix_GetError();
      EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
      // The duration is -1 when it cannot be determined, and that fails this check as well.
      EXPECT_GT(Mix_MusicDuration(music), 0.05);
      Mix_FreeMusic(music);
    } else if (ext == ".mp4") {
      EXPECT_EQ(bytes.substr(4, 4), "ftyp");
      std::set<std::string> boxes = topLevelBoxes(bytes);
      // The two boxes may come in either order, so only their presence is tested.
      EXPECT_TRUE(boxes.count("moov") && boxes.count("mdat"));
    } else if (ext != ".json" && ext != ".atlas") {  // the skeleton files have a test of their own
      // A path with a new extension fails here until a branch for it is added, so no kind of file
      // passes unchecked.
      ADD_FAILURE() << "no check for " << ext;
    }
  }
}

TEST_F(ResourceAudit, BackgroundTracksAreLoopsOfSixteenToThirtySeconds) {
  for (int n = 1; n <= 10; ++n) {
    std::string path = "Music/bgm_" + num(n) + ".mp3";
    Mix_Music* music = Mix_LoadMUS((kResDir / path).c_str());
    ASSERT_NE(music, nullptr) << path;
    double seconds = Mix_MusicDuration(music);
    EXPECT_GE(seconds, 16) << path;
    // Half a second of slack over the thirty. An unknown duration of -1 already fails the lower
    // bound.
    EXPECT_LE(seconds, 30.5) << path;
    Mix_FreeMusic(music);
  }
}

TEST_F(ResourceAudit, ExplosionSkeletonParsesWithEveryRegionOnItsPage) {
  std::string error;
  auto skeleton = engine::SkeletonData::parse(readFile(kResDir / "Spine/skeleton.json"), &error);
  ASSERT_TRUE(skeleton) << error;
  EXPECT_NE(skeleton->findAnimation("animation"), nullptr);
  auto atlas = engine::AtlasData::parse(readFile(kResDir / "Spine/skeleton.atlas"), &error);
  ASSERT_TRUE(atlas) << error;
  EXPECT_TRUE(skeleton->missingRegions(*atlas).empty());
  // The atlas names its page relative to its own folder, hence the prefix.
  SurfacePtr page = loadRgba("Spine/" + atlas->page);
  ASSERT_TRUE(page) << atlas->page;
  // Regions are given in pixels of the declared page size, so a picture of another size would put
  // every region in the wrong place.
  EXPECT_EQ(page->w, atlas->pageWidth);
  EXPECT_EQ(page->h, atlas->pageHeight);
}

TEST_F(ResourceAudit, BackgroundTilesCoverTheScreenWidth) {
  for (int map = 1; map <= 4; ++map)
    for (const char* layer : {"main_bg", "main_bg_jin", "main_bg_yuan"}) {
      std::string path = "Air/battle/map_bg_" + num(map) + "/" + layer + num(map) + ".png";
      SurfacePtr s = loadRgba(path);
      ASSERT_TRUE(s) << path;
      // A tile narrower than the 750 units of the screen would leave a strip uncovered, while a
      // wider one does no harm.
      EXPECT_GE(s->w, 750) << path;
    }
  SurfacePtr stripes = loadRgba("Air/battle/bg_speed.png");
  ASSERT_TRUE(stripes);
  EXPECT_EQ(stripes->w, 750);  // the stripes' stack is as wide as the screen
}

TEST_F(ResourceAudit, DigitsOfOneFolderShareOneHeight) {
  for (const DigitFolder& f : digitFolders()) {
    // A set keeps one entry for each distinct height, so a folder whose digits agree ends with
    // exactly one. The extra pictures are not measured and may differ.
    std::set<int> heights;
    for (int d = f.lowest; d <= f.highest; ++d) {
      SurfacePtr s = loadRgba(f.prefix + num(d) + ".png");
      ASSERT_TRUE(s) << f.prefix << d;
      heights.insert(s->h);
    }
    EXPECT_EQ(heights.size(), 1u) << f.prefix;
  }
}

// The body must match what the player sees: every outline point lies in the picture, the picture is
// solid just inside each point, and clear in the corners the outline leaves out.
TEST_F(ResourceAudit, PlanePicturesFillTheirBodyOutlines) {
  for (const std::string folder : {"Air/battle/", "Shop/"})
    for (int type = 1; type <= 11; ++type) {
      std::string path = folder + "role_plane" + num(type) + ".png";
      SCOPED_TRACE(path);
      SurfacePtr s = loadRgba(path);
      ASSERT_TRUE(s);
      double w = s->w, h = s->h;
      // The points are measured from the middle of the picture with y pointing up, scaled to the
      // width and height passed in.
      auto body = planeBodyPoints(type, w, h);
      // The mean of the outline points, used below as the centre to move towards.
      double cx = 0, cy = 0;
      for (auto [x, y] : body) {
        EXPECT_LE(std::abs(x), w / 2 + 0.5);
        EXPECT_LE(std::abs(y), h / 2 + 0.5);
        cx += x / body.size();
        cy += y / body.size();
      }
      for (auto [x, y] : body) {
        // Moves each point 15 percent of the way to the centre, off the soft edge: with the centre
        // at 0, a point at 100 is sampled at 85.
        double px = x + (cx - x) * 0.15, py = y + (cy - y) * 0.15;
        int ix = std::clamp(static_cast<int>(w / 2 + px), 0, s->w - 1);
        // Picture rows count downwards, so y is subtracted: at height 200, a point 85 above the
        // middle falls on row 15. The clamp keeps points on the border within the picture.
        int iy = std::clamp(static_cast<int>(h / 2 - py), 0, s->h - 1);
        // The limits of 200 here and 20 at the corners leave room for smoothed edges, where alpha
        // is neither full nor zero.
        EXPECT_GT(alphaAt(s.get(), ix, iy), 200) << "inside the outline near (" << x << ", " << y << ")";
      }
      // Types 3 and 5 are left out of the lower corner check only; their upper corner is still
      // tested below.
      if (type != 3 && type != 5) {  // the triangles reach the lower corners
        EXPECT_LT(alphaAt(s.get(), 1, s->h - 2), 20) << "the lower-left corner lies outside the outline";
      }
      EXPECT_LT(alphaAt(s.get(), 1, 1), 20) << "the upper-left corner lies outside the outline";
    }
}

TEST_F(ResourceAudit, MeteorBodyLiesInsideItsPicture) {
  SurfacePtr s = loadRgba("Air/obstacle/obstacle_liuxing_1.png");
  ASSERT_TRUE(s);
  // Corner points measured from the middle of the picture. The farthest are 105 across and 92 up,
  // so the picture has to be at least 210 wide and 184 high.
  for (auto [x, y] : std::vector<std::array<double, 2>>{{-97, -13}, {-97, -87}, {-8, -87}, {105, 92}}) {
    EXPECT_LE(std::abs(x), s->w / 2.0);
    EXPECT_LE(std::abs(y), s->h / 2.0);
  }
}

}  // namespace
