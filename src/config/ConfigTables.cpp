/*
 * Gathers the static tables into one ConfigTables and checks that they agree with each other. The
 * checks only read the tables, and the first fault ends them with a ConfigInvalid. Each check
 * makes a Place for the row in hand, which puts table and row in front of the message, including
 * messages raised by the list parsers. The trajectory check first turns each list column into
 * entries, then passes them to narrower checks of places, star counts or trap ids. The order in
 * validateConfigTables matters, because the shop check relies on gifts checked before it.
 */
#include "config/ConfigTables.h"

#include <string>

#include "config/ConfigList.h"
#include "config/TableIds.h"

// Builds a new set by value and does not validate it; that is a separate call to
// validateConfigTables. An id used twice within a table already throws here, from the ConfigTable
// constructor.
ConfigTables ConfigTables::shipped() {
  // Aggregate initialisation: the values must stand in the order in which ConfigTables declares
  // its members, so a new table goes at the same position in both.
  return {shippedItemTable(), shippedShopTable(),        shippedTrajectoryTable(), shippedObstacleTable(),
          shippedSignTable(), shippedAchievementTable(), shippedErrorCodeTable(),  kShippedTrajectoryLoopStart};
}

namespace {

using Trap = tableIds::trapProperty;

// Free traps the run can drop (the meteor is built by the run itself, the others by GameTrap).
constexpr int kFreeTraps[] = {Trap::kTrapPropertyDart, Trap::kTrapFlyStar, Trap::kTrapAeroliteOne,
                              Trap::kTrapAeroliteTwo};
// Traps the run can mount on a side wall.
constexpr int kWallTraps[] = {Trap::kSpineLeft, Trap::kSpineRight, Trap::kRocketLeft, Trap::kRocketRight};

// N is deduced from the array, so a trap added to either list needs no count changed. Id 2 is in
// neither list and is therefore refused both as a free trap and as a wall trap.
template <std::size_t N>
bool oneOf(int id, const int (&ids)[N]) {
  for (int candidate : ids)
    if (candidate == id) return true;
  return false;
}

// Names the place of a fault: "table Trajectory, row 12, column obstacle: ...".
class Place {
 public:
  Place(const std::string& table, int row) : prefix_("table " + table + ", row " + std::to_string(row)) {}
  // Being [[noreturn]], a call ends the check, so the code after it may rely on the tested
  // condition without an else.
  [[noreturn]] void fail(const std::string& column, const std::string& why) const {
    throw ConfigInvalid(prefix_ + ", column " + column + ": " + why);
  }
  // Runs a parse, re-raising its fault with this place in front.
  template <class Fn>
  auto parse(const std::string& column, Fn&& fn) const {
    // Only ConfigInvalid is caught; any other exception passes through without the place.
    try {
      return fn();
    } catch (const ConfigInvalid& e) {
      fail(column, e.what());
    }
  }

 private:
  std::string prefix_;
};

// The text "2_1" gives item 2, which must be a row of Item.
void checkGift(const Place& place, const std::string& column, const std::string& text, const ItemTable& items) {
  ConfigGift gift = place.parse(column, [&] { return parseConfigGift(text); });
  if (!items.contains(gift.itemId)) place.fail(column, "item " + std::to_string(gift.itemId) + " is not in Item");
}

void checkItems(const ItemTable& items) {
  for (const auto& [id, row] : items.rows()) {
    Place place(items.name(), id);
    if (row.type != kItemTypePlane && row.type != kItemTypeCurrency) place.fail("type", "must be 1 or 2");
    // The currency row holds 0 for speed and turn and "0" for speed_up, which the plane checks
    // below would reject.
    if (row.type != kItemTypePlane) continue;
    if (row.speed <= 0) place.fail("speed", "a plane needs a speed above 0");
    if (row.turn <= 0) place.fail("turn", "a plane needs a turn time above 0");
    // The init capture gives the lambda a plain reference, since before C++20 a structured binding
    // cannot be captured by name.
    ConfigEntry levels = place.parse("speed_up", [&row = row] { return parseConfigNumbers(row.speed_up); });
    // parseConfigNumbers takes any length, so the count is checked here: "1.2_1.5_1.7_2.0" gives
    // the four needed.
    if (levels.size() != 4) place.fail("speed_up", "a plane needs the multipliers of levels 2 to 5");
    for (double multiplier : levels)
      if (multiplier < 1) place.fail("speed_up", "a level multiplier below 1");
  }
}

void checkShop(const ConfigTables& t) {
  for (const auto& [id, row] : t.shop.rows()) {
    Place place(t.shop.name(), id);
    const ItemRow* item = t.item.find(row.item_id);
    if (!item || item->type != kItemTypePlane) place.fail("item_id", "is not a plane of Item");
    // The run draws the plane by shop id, so a slot must sell the plane of the same number.
    if (row.item_id != id) place.fail("item_id", "must equal the shop id");
    if (row.price < 0) place.fail("price", "must not be negative");
    // Sign 0 means no sign-in day, so there is no gift to compare.
    if (row.sign == 0) continue;
    const SignRow* day = t.sign.find(row.sign);
    if (!day) place.fail("sign", "day " + std::to_string(row.sign) + " is not in Sign");
    // Parsed without place.parse because validateConfigTables has already checked every Sign gift.
    // Slot 2 has sign 2, whose gift "2_1" is item 2, as required.
    if (parseConfigGift(day->type).itemId != row.item_id) place.fail("sign", "that day's gift is another item");
  }
}

void checkObstacles(const ObstacleTable& obstacles) {
  for (const auto& [id, row] : obstacles.rows()) {
    Place place(obstacles.name(), id);
    if (row.res.empty()) place.fail("res", "no picture");
    // Only the two cannons need a pair of names joined by a comma; a single name is enough for the
    // other traps.
    bool cannon = id == Trap::kRocketLeft || id == Trap::kRocketRight;
    if (cannon && row.res.find(',') == std::string::npos)
      place.fail("res", "a cannon names its cannon and its missile");
    if (id == Trap::kTrapFlyStar && row.meteor_time <= 0) place.fail("meteor_time", "must be above 0");
  }
}

// A weighted list column: every entry parses, and a count above 0 has entries whose weights
// add up to something. Returns the entries.
std::vector<ConfigEntry> checkWeightedList(const Place& place, const std::string& column, const std::string& text,
                                           int count, std::size_t numbersPerEntry, std::size_t weightIndex) {
  if (count < 0) place.fail(column + " count", "must not be negative");
  // The text is parsed even when the count is 0, so a malformed list is found before a row starts
  // to use it.
  auto entries = place.parse(column, [&] { return parseConfigList(text, numbersPerEntry); });
  double total = 0;
  for (const auto& entry : entries) {
    // Refused one by one, because weights of 20 and -10 would still add up to a positive total.
    if (entry[weightIndex] < 0) place.fail(column, "a negative weight");
    total += entry[weightIndex];
  }
  // The list "0" has no entries and a total of 0, so it passes only with a count of 0.
  if (count > 0 && total <= 0) place.fail(column, "a count of " + std::to_string(count) + " needs a weighted list");
  return entries;
}

void checkPlaces(const Place& place, const std::string& column, const std::vector<ConfigEntry>& entries) {
  for (const auto& entry : entries)
    if (entry[0] < 0 || entry[0] > 1) place.fail(column, "a place outside 0 to 1 of the channel");
}

void checkTrapIds(const Place& place, const std::string& column, const std::vector<ConfigEntry>& entries,
                  const ObstacleTable& obstacles, bool onWall) {
  for (const auto& entry : entries) {
    // A trap id arrives as a double; 6.5 raises an error here instead of being cut to 6.
    int id = place.parse(column, [&] { return wholeConfigNumber(entry[0], std::to_string(entry[0])); });
    if (!obstacles.contains(id)) place.fail(column, "trap " + std::to_string(id) + " is not in Obstacle");
    if (onWall ? !oneOf(id, kWallTraps) : !oneOf(id, kFreeTraps))
      place.fail(column,
                 "trap " + std::to_string(id) + (onWall ? " cannot be mounted on a wall" : " cannot be dropped"));
  }
}

void checkTrajectory(const ConfigTables& t) {
  const TrajectoryTable& course = t.trajectory;
  if (course.size() == 0) throw ConfigInvalid("table Trajectory is empty");
  // The map yields ids in ascending order, so one counter finds every gap: with ids 1, 2, 4 it
  // stands at 3 when row 4 arrives.
  int expected = 1;
  for (const auto& [id, row] : course.rows()) {
    Place place(course.name(), id);
    if (id != expected++) place.fail("id", "rows must be numbered 1, 2, 3, ... without gaps");
    ConfigEntry shape = place.parse("trajectory", [&row = row] { return parseConfigNumbers(row.trajectory); });
    if (shape.size() != 4) place.fail("trajectory", "needs angleMin_angleMax_distanceMin_distanceMax");
    // Equal angles are allowed, so "90_90_30_50" fixes the angle at 90; 0 and 180 themselves are
    // refused.
    if (shape[0] > shape[1] || shape[0] <= 0 || shape[1] >= 180)
      place.fail("trajectory", "angles must rise within 0 to 180");
    if (shape[2] > shape[3] || shape[2] <= 0) place.fail("trajectory", "lengths must rise from above 0");
    if (row.width <= 0) place.fail("width", "must be above 0");
    if (row.gift_track != "0" && row.gift_track != "1") place.fail("gift_track", "must be \"0\" or \"1\"");

    // In gold, speed_up, magnet_up and shield_up the weight is the third number (index 2) and the
    // place the first.
    auto gold = checkWeightedList(place, "gold", row.gold, row.gold_line_num, 3, 2);
    checkPlaces(place, "gold", gold);
    for (const auto& entry : gold)
      if (entry[1] < 1 || entry[1] != static_cast<int>(entry[1]))
        place.fail("gold", "a column needs a whole number of stars");
    checkPlaces(place, "speed_up", checkWeightedList(place, "speed_up", row.speed_up, row.speed_up_num, 3, 2));
    checkPlaces(place, "magnet_up", checkWeightedList(place, "magnet_up", row.magnet_up, row.magnet_up_num, 3, 2));
    checkPlaces(place, "shield_up", checkWeightedList(place, "shield_up", row.shield_up, row.shield_up_num, 3, 2));
    // Here the entry is id_weight; in obstacle_2 below it has five numbers, with the id first and
    // the weight last.
    checkTrapIds(place, "obstacle", checkWeightedList(place, "obstacle", row.obstacle, row.obstacle_num, 2, 1),
                 t.obstacle, false);
    checkTrapIds(place, "obstacle_2", checkWeightedList(place, "obstacle_2", row.obstacle_2, row.obstacle2_num, 5, 4),
                 t.obstacle, true);
  }
  // The loop has shown the ids to be exactly 1 to size(), so this range test proves that the row
  // exists.
  if (t.trajectoryLoopStart < 1 || t.trajectoryLoopStart > static_cast<int>(course.size()))
    throw ConfigInvalid("table Trajectory: the loop start " + std::to_string(t.trajectoryLoopStart) + " is not a row");
}

}  // namespace

void validateConfigTables(const ConfigTables& t) {
  checkItems(t.item);
  for (const auto& [id, row] : t.sign.rows()) checkGift(Place(t.sign.name(), id), "type", row.type, t.item);
  for (const auto& [id, row] : t.achievement.rows()) {
    Place place(t.achievement.name(), id);
    if (row.type < tableIds::taskCategory::kTaskTypeFlyDistance || row.type > tableIds::taskCategory::kTaskSpeedTime)
      place.fail("type", "is not a task category");
    if (row.key <= 0) place.fail("key", "must be above 0");
    checkGift(place, "gift", row.gift, t.item);
  }
  for (const auto& [id, row] : t.errorCode.rows())
    if (row.msg.empty()) Place(t.errorCode.name(), id).fail("msg", "is empty");
  // Must come after the Sign loop above, since checkShop parses those gift texts without adding a
  // place to an error.
  checkShop(t);
  checkObstacles(t.obstacle);
  checkTrajectory(t);
}
