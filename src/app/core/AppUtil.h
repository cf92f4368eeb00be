#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/Trajectory.h"

namespace engine {
class Animation;
class MenuItemSprite;
class Node;
}  // namespace engine

// A course segment's drawing ranges, from one Trajectory row. The run fills the last three when
// it lays the segment.
struct TrajectoryInfo {
  int trapId = 0;  // the row id
  double angleMin = 0;
  double angleMax = 0;
  double distanceMin = 0;
  double distanceMax = 0;
  std::optional<double> angle;
  std::optional<double> beginPos;
  std::optional<double> endPos;
};

// One candidate star column or pickup place.
struct GoldConfigInfo {
  double scale = 0;  // place across the channel, 0..1
  int starNum = 0;
  double starWeight = 0;
};

// One candidate wall-mounted trap.
struct UpFloorTrapInfo {
  int upFloorTrapId = 0;
  double upFloorWidthScale = 1;
  double upFloorHeightScale = 1;
  double upFloorAngle = 0;
  double upFloorCountWeight = 0;
};

// The three background pictures of a run: base, near and far.
struct GameBgResource {
  std::string mainBg;
  std::string behindBg;
  std::string distanceBg;
};

// The game's utilities (global `appUtil`).
class AppUtil {
 public:
  static std::shared_ptr<AppUtil> create();
  AppUtil();

  // ---- Static tables, parsing, random numbers and resources ----

  // The Trajectory table as records by row id.
  static std::map<int, TrajectoryInfo> getTrajectoryConfig(const TrajectoryTable& table);
  static TrajectoryInfo getTrajectoryInfo(const TrajectoryRow& row);

  // "scale_starNum_starWeight,..." (also the pickup lists) by scale; a repeated scale keeps the
  // last entry.
  static std::map<double, GoldConfigInfo> getGoldConfigInfo(std::string_view text);
  // "id_widthScale_heightScale_angle_weight,..." by trap id; a repeated id keeps the last entry.
  static std::map<int, UpFloorTrapInfo> getUpFloorTrap(std::string_view text);
  // "key_value,..." as a map; a repeated key keeps the last entry.
  static std::map<int, double> getConfigInfo(std::string_view text);
  // "key_weight,..." as shares that add up to 1.
  static std::map<int, double> getSpecificInfo(std::string_view text);

  // The weights divided by their sum. Weights that add up to nothing give every key a share of 0.
  template <class K>
  static std::map<K, double> getSpecificCountInfo(const std::map<K, double>& weights);
  static std::map<double, double> getSpecificCountInfo(const std::map<double, GoldConfigInfo>& places);
  static std::map<int, double> getSpecificCountInfo(const std::map<int, UpFloorTrapInfo>& traps);

  // Weighted choice: for each draw d (0 to 100), walking the keys in ascending order, the first
  // key whose range [c, c + 100 x share + 0.01] holds d, c being the shares before it times 100.
  // A draw no range holds repeats the previous choice (the key 0 for the first draw).
  template <class K>
  static std::vector<K> getCorrectInfoByRandom(const std::map<K, double>& shares, const std::vector<int>& draws);

  // Seeds the shared generator from the run's clock (RunClock): the first six characters of the
  // reversed decimal text of its time in whole seconds. Returns the seed.
  static std::uint64_t setRandomSeed();
  // Reseeds, then picks one of the four maps.
  static GameBgResource getCurrGameBgResource();
  // Every picture of the four maps: what a run may show.
  static std::vector<std::string> getAllGameBgPictures();
  // The pickup picture of a propType member; "" for any other value.
  static std::string getPropResByType(int propType);
  // The button picture of a shopAirStatus member; "" for any other value.
  static std::string getAirPlaneResByStatus(int status);

  // Sets the multipliers of speed levels 2 to 5 from the plane's speed_up (Item table of the
  // global catalogue). They stay until the next call; level 1 is always 1.
  void updateAccelerateInfoByAirPlaneType(int itemId);
  // The multipliers of levels 1 to 5, in level order.
  const std::array<double, 5>& getSpeedProcessValues() const { return speedProcess_; }

  // ---- Map utilities (std::map and std::vector) ----

  template <class C>
  static std::size_t getCurrTableLength(const C& table) {
    return table.size();
  }

  // The value under a key (a position for a vector), or nothing.
  template <class K, class V, class Q>
  static std::optional<V> jugdeKeyInTable(const std::map<K, V>& table, const Q& key);
  template <class T>
  static std::optional<T> jugdeKeyInTable(const std::vector<T>& table, std::size_t position);

  // Whether a value occurs (the mapped values of a map, the elements of a vector).
  template <class C, class V>
  static bool judgeValueInTable(const C& table, const V& value);

  // The first and the last entry in iteration order (lowest and highest key or position), or
  // nothing for an empty table.
  template <class C>
  static std::optional<typename C::value_type> getFirstCellOfTable(const C& table);
  template <class C>
  static std::optional<typename C::value_type> getLastCellOfTable(const C& table);

  // ---- View utilities (buttons, animations) ----

  // A button whose pressed picture is the same picture tinted grey (166, 166, 166).
  static std::shared_ptr<engine::MenuItemSprite> getClickGrayButton(const std::string& picture);
  // Gives a grey-press button other pictures (a switch showing its new state).
  static void setClickGrayPictures(engine::MenuItemSprite& button, const std::string& picture);
  // A button with the same picture pressed and released.
  static std::shared_ptr<engine::MenuItemSprite> getClickNoGrayBtn(const std::string& picture);
  // Forever: a pause of 1 or 2 s (drawn once), a wobble, and a pulse to `scale` when given.
  static void doShakeAnimation(const std::shared_ptr<engine::Node>& node, std::optional<float> scale = std::nullopt);
  // The pop-in of dialogs: 1.2, 0.9, then 1.
  static void doScaleAction(const std::shared_ptr<engine::Node>& node);
  // The pictures `pattern` with its one "%d" replaced by first..last (both included).
  static std::shared_ptr<engine::Animation> getAnimationBySpriteFrame(const std::string& pattern, int first, int last,
                                                                      float secondsPerFrame);

 private:
  std::array<double, 5> speedProcess_;
};

// ---- template definitions ----

template <class K>
std::map<K, double> AppUtil::getSpecificCountInfo(const std::map<K, double>& weights) {
  double total = 0;
  for (const auto& [key, weight] : weights) total += weight;
  std::map<K, double> shares;
  for (const auto& [key, weight] : weights) shares[key] = total > 0 ? weight / total : 0.0;
  return shares;
}

template <class K>
std::vector<K> AppUtil::getCorrectInfoByRandom(const std::map<K, double>& shares, const std::vector<int>& draws) {
  std::vector<K> chosen;
  chosen.reserve(draws.size());
  K previous{};
  for (int draw : draws) {
    double start = 0;
    for (const auto& [key, share] : shares) {
      if (start <= draw && draw <= start + 100 * share + 0.01) {
        previous = key;
        break;
      }
      start += 100 * share;
    }
    chosen.push_back(previous);
  }
  return chosen;
}

template <class K, class V, class Q>
std::optional<V> AppUtil::jugdeKeyInTable(const std::map<K, V>& table, const Q& key) {
  auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

template <class T>
std::optional<T> AppUtil::jugdeKeyInTable(const std::vector<T>& table, std::size_t position) {
  if (position >= table.size()) return std::nullopt;
  return table[position];
}

template <class C, class V>
bool AppUtil::judgeValueInTable(const C& table, const V& value) {
  for (const auto& entry : table) {
    if constexpr (requires { entry.second; }) {
      if (entry.second == value) return true;
    } else {
      if (entry == value) return true;
    }
  }
  return false;
}

template <class C>
std::optional<typename C::value_type> AppUtil::getFirstCellOfTable(const C& table) {
  if (table.empty()) return std::nullopt;
  return *table.begin();
}

template <class C>
std::optional<typename C::value_type> AppUtil::getLastCellOfTable(const C& table) {
  if (table.empty()) return std::nullopt;
  return *std::prev(table.end());
}
