/*
 * Turns the text columns of the static tables into maps keyed for lookup and weighted choice, and
 * picks pictures for maps, pickups and shop buttons. The parsing and picture functions are static
 * and hand back fresh values. Two things outlast a call: the shared random generator, which
 * setRandomSeed restarts for every later user of it, and the speed multipliers of the instance,
 * replaced when a plane is applied.
 */
#include "app/core/AppUtil.h"

#include <algorithm>
#include <stdexcept>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/core/RunClock.h"
#include "config/ConfigList.h"
#include "engine/core/Random.h"

std::shared_ptr<AppUtil> AppUtil::create() { return std::make_shared<AppUtil>(); }

// The configured defaults hold until updateAccelerateInfoByAirPlaneType replaces those of levels 2
// to 5.
AppUtil::AppUtil()
    : speedProcess_{GameConfig::speedProcess::kSpeedProcessOne, GameConfig::speedProcess::kSpeedProcessTwo,
                    GameConfig::speedProcess::kSpeedProcessThree, GameConfig::speedProcess::kSpeedProcessFour,
                    GameConfig::speedProcess::kSpeedProcessFive} {}

// A text of "10_20_300_400" gives angles 10 to 20 and distances 300 to 400; any other count of
// numbers throws. The optional fields stay empty here.
TrajectoryInfo AppUtil::getTrajectoryInfo(const TrajectoryRow& row) {
  ConfigEntry n = parseConfigNumbers(row.trajectory);
  if (n.size() != 4)
    throw ConfigInvalid("Trajectory row " + std::to_string(row.id) + ": \"" + row.trajectory +
                        "\" needs angleMin_angleMax_distanceMin_distanceMax");
  TrajectoryInfo info;
  info.trapId = row.id;
  info.angleMin = n[0];
  info.angleMax = n[1];
  info.distanceMin = n[2];
  info.distanceMax = n[3];
  return info;
}

std::map<int, TrajectoryInfo> AppUtil::getTrajectoryConfig(const TrajectoryTable& table) {
  std::map<int, TrajectoryInfo> records;
  for (const auto& [id, row] : table.rows()) records[id] = getTrajectoryInfo(row);
  return records;
}

std::map<double, GoldConfigInfo> AppUtil::getGoldConfigInfo(std::string_view text) {
  std::map<double, GoldConfigInfo> records;
  // The scale is the map's key, so the result comes out ordered across the channel whatever the
  // order in the text.
  for (const auto& e : parseConfigList(text, 3))
    records.insert_or_assign(e[0], GoldConfigInfo{e[0], wholeConfigNumber(e[1], text), e[2]});
  return records;
}

std::map<int, UpFloorTrapInfo> AppUtil::getUpFloorTrap(std::string_view text) {
  std::map<int, UpFloorTrapInfo> records;
  for (const auto& e : parseConfigList(text, 5)) {
    int id = wholeConfigNumber(e[0], text);
    records.insert_or_assign(id, UpFloorTrapInfo{id, e[1], e[2], e[3], e[4]});
  }
  return records;
}

std::map<int, double> AppUtil::getConfigInfo(std::string_view text) {
  std::map<int, double> values;
  for (const auto& e : parseConfigList(text, 2)) values.insert_or_assign(wholeConfigNumber(e[0], text), e[1]);
  return values;
}

std::map<int, double> AppUtil::getSpecificInfo(std::string_view text) {
  return getSpecificCountInfo(getConfigInfo(text));
}

// Reduces each place to its weight, then lets the template for plain maps do the division: weights
// 1 and 3 become shares 0.25 and 0.75.
std::map<double, double> AppUtil::getSpecificCountInfo(const std::map<double, GoldConfigInfo>& places) {
  std::map<double, double> weights;
  for (const auto& [scale, place] : places) weights[scale] = place.starWeight;
  return getSpecificCountInfo(weights);
}

std::map<int, double> AppUtil::getSpecificCountInfo(const std::map<int, UpFloorTrapInfo>& traps) {
  std::map<int, double> weights;
  for (const auto& [id, trap] : traps) weights[id] = trap.upFloorCountWeight;
  return getSpecificCountInfo(weights);
}

std::uint64_t AppUtil::setRandomSeed() {
  // Reversing puts the fastest-changing digits first: 1700000123 becomes "3210000071", cut to
  // "321000", seed 321000. Two calls within the same second give the same seed and so the same
  // draws after it.
  std::string text = std::to_string(RunClock::wholeSeconds());
  std::reverse(text.begin(), text.end());
  std::uint64_t seed = 0;
  for (char c : text.substr(0, 6))
    if (c >= '0' && c <= '9') seed = seed * 10 + static_cast<std::uint64_t>(c - '0');
  engine::Random::shared().seed(seed);
  return seed;
}

namespace {
// Bounds both the random pick and the full picture list, so raising it requires a numbered folder
// with all three pictures for each added map.
constexpr int kGameMaps = 4;
GameBgResource gameMap(int map) {
  const std::string n = std::to_string(map);
  const std::string folder = "Air/battle/map_bg_" + n + "/";
  return {folder + "main_bg" + n + ".png", folder + "main_bg_jin" + n + ".png", folder + "main_bg_yuan" + n + ".png"};
}
}  // namespace

GameBgResource AppUtil::getCurrGameBgResource() {
  setRandomSeed();
  // The remainder plus one stays within 1 to kGameMaps: a draw of 7 gives map 4, a draw of 8 gives
  // map 1.
  return gameMap(engine::Random::shared().integer(1, 100) % kGameMaps + 1);
}

std::vector<std::string> AppUtil::getAllGameBgPictures() {
  std::vector<std::string> pictures;
  for (int map = 1; map <= kGameMaps; ++map) {
    GameBgResource r = gameMap(map);
    pictures.insert(pictures.end(), {r.mainBg, r.behindBg, r.distanceBg});
  }
  return pictures;
}

std::string AppUtil::getPropResByType(int propType) {
  using Prop = GameConfig::propType;
  switch (propType) {
    case Prop::kPropSpeedUp: return "Prop/icon_jiasu.png";
    case Prop::kPropNoEnemy: return "Prop/icon_hudun1.png";
    case Prop::kPropAdsorb: return "Prop/icon_citie.png";
    default: return "";
  }
}

std::string AppUtil::getAirPlaneResByStatus(int status) {
  using Status = GameConfig::shopAirStatus;
  switch (status) {
    case Status::kSignGet: return "Sign/btn_get.png";
    case Status::kShopNoGet: return "Shop/btn_buy.png";
    case Status::kShopHaveGet: return "Shop/btn_use.png";
    case Status::kShopHaveUse: return "Shop/btn_using.png";
    default: return "";
  }
}

// Needs the global tables loaded first. Every check comes before the copy, so a call that throws
// leaves the previous plane's multipliers in place.
void AppUtil::updateAccelerateInfoByAirPlaneType(int itemId) {
  if (!extraConfig) throw std::logic_error("updateAccelerateInfoByAirPlaneType: the static tables are not loaded");
  const ItemRow& item = extraConfig->ItemConfig().get(itemId);
  ConfigEntry levels = parseConfigNumbers(item.speed_up);
  if (levels.size() != 4)
    throw ConfigInvalid("Item " + std::to_string(itemId) + ": speed_up \"" + item.speed_up +
                        "\" does not hold the multipliers of levels 2 to 5");
  // Starts at the second element to keep level 1; the size check above guarantees that the four
  // values exactly fill the rest of the array.
  std::copy(levels.begin(), levels.end(), speedProcess_.begin() + 1);
}
