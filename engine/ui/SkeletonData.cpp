/*
 * Turns an atlas text and a JSON skeleton into plain data, and works out bone and slot values at a
 * given time. The atlas parser goes line by line and passes reasons for failure back as strings,
 * while the skeleton readers throw ParseError, which SkeletonData::parse() turns into an error
 * text and an empty result. Bones are read before slots and both before animations, because the
 * later parts refer to the earlier ones by index. Sampling starts from the setup values and
 * applies the animation's keys to them. The two inputs are parsed independently, and
 * missingRegions() compares them afterwards.
 */
#include "engine/ui/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

using nlohmann::json;

// A type of its own, so that the catch in SkeletonData::parse() takes these format errors and not
// other runtime errors.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The fallback covers only an absent key; a value of the wrong type is an error rather than a
// default. The finite check matters because a number such as 1e39 fits a double but becomes
// infinite as a float.
float number(const json& object, const char* key, float fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) throw ParseError(where + ": \"" + key + "\" must be a number");
  float value = it->get<float>();
  if (!std::isfinite(value)) throw ParseError(where + ": \"" + key + "\" must be finite");
  return value;
}

// There is no fallback here: an absent string is as much an error as one of the wrong type.
std::string text(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) throw ParseError(where + ": \"" + key + "\" must be a string");
  return it->get<std::string>();
}

const json& arrayAt(const json& object, const char* key, const std::string& where) {
  // An absent array reads as an empty one. It is static because the function returns a reference,
  // which callers loop over after the call has ended.
  static const json empty = json::array();
  auto it = object.find(key);
  if (it == object.end()) return empty;
  if (!it->is_array()) throw ParseError(where + ": \"" + key + "\" must be an array");
  return *it;
}

const json& objectAt(const json& object, const char* key, const std::string& where) {
  static const json empty = json::object();
  auto it = object.find(key);
  if (it == object.end()) return empty;
  if (!it->is_object()) throw ParseError(where + ": \"" + key + "\" must be an object");
  return *it;
}

// Reads a track of keys, each made by makeKey from its JSON object; times must not go backwards.
template <typename Key, typename Make>
std::vector<Key> readKeys(const json& track, const std::string& where, Make makeKey) {
  std::vector<Key> keys;
  for (const json& k : track) {
    // Needed before makeKey, because find() on a value that is not an object finds nothing, and a
    // stray number would pass as a key made of defaults.
    if (!k.is_object()) throw ParseError(where + ": every key must be an object");
    Key key = makeKey(k);
    if (key.time < 0) throw ParseError(where + ": a key time is negative");
    // Equal times are accepted, so two keys at one moment can make a sudden jump. keyBefore() and
    // latestKeyTime() both rely on this order.
    if (!keys.empty() && key.time < keys.back().time) throw ParseError(where + ": key times go backwards");
    keys.push_back(std::move(key));
  }
  return keys;
}

// Index of the last key at or before t, or -1 when t is before the first key.
template <typename Key>
int keyBefore(const std::vector<Key>& keys, float t) {
  // For key times 0, 0.5, 0.5 and 1, a t of 0.5 finds the position after the second 0.5 and
  // returns 2, so the later of two equal keys wins.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// Linear interpolation of one or two values between the keys around t; holds the end values outside.
template <typename Key, typename Get>
float interpolate(const std::vector<Key>& keys, float t, Get get) {
  // The keys must not be empty, as front() and back() are used below; callers test for that first.
  int i = keyBefore(keys, t);
  if (i < 0) return get(keys.front());
  if (i + 1 >= static_cast<int>(keys.size())) return get(keys.back());
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  float span = b.time - a.time;
  // With values 10 at time 1 and 20 at time 3, a t of 1.5 gives u = 0.25 and a result of 12.5.
  float u = span > 0 ? (t - a.time) / span : 1;
  return get(a) + (get(b) - get(a)) * u;
}

float latestKeyTime(const AnimationData& a) {
  float latest = 0;
  auto see = [&](const auto& keys) {
    // The last key is enough, since readKeys() has already refused times that go backwards. With
    // no keys at all the result stays 0.
    if (!keys.empty()) latest = std::max(latest, keys.back().time);
  };
  for (const auto& [bone, tl] : a.bones) {
    see(tl.translate);
    see(tl.rotate);
    see(tl.scale);
  }
  for (const auto& [slot, tl] : a.slots) {
    see(tl.alpha);
    see(tl.attachment);
  }
  return latest;
}

}  // namespace

Affine poseToAffine(const BonePose& pose) {
  // Clockwise rotation with y up, after scaling.
  float r = pose.rotation * static_cast<float>(M_PI) / 180.0f;
  float cs = std::cos(r), sn = std::sin(r);
  // At scale 1 and 90 degrees the first four values are about 0, -1, 1, 0: the x axis ends up
  // pointing down, which is the clockwise turn.
  return {pose.scaleX * cs, -pose.scaleX * sn, pose.scaleY * sn, pose.scaleY * cs, pose.x, pose.y};
}

namespace {

// The rest of a "page" line; why it is wrong, or nothing.
std::string readPage(std::istringstream& words, AtlasData& atlas) {
  // Words are split at white space, so a page's file name cannot contain a blank.
  if (!(words >> atlas.page >> atlas.pageWidth >> atlas.pageHeight) || atlas.pageWidth <= 0 || atlas.pageHeight <= 0)
    return "expected \"page <file> <width> <height>\"";
  return "";
}

// The rest of a "region" line, one of the `names` seen so far; why it is wrong, or nothing.
std::string readRegion(std::istringstream& words, AtlasData& atlas, std::set<std::string>& names) {
  AtlasRegion r;
  if (!(words >> r.name >> r.x >> r.y >> r.width >> r.height))
    return "expected \"region <name> <x> <y> <width> <height>\"";
  // A region may touch the page's edge: on a page 256 wide, x 192 with width 64 just fits, and x
  // 193 does not. The page size must already be known for this test, which is why readEntry()
  // refuses a region before the page.
  if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > atlas.pageWidth ||
      r.y + r.height > atlas.pageHeight)
    return "region \"" + r.name + "\" lies outside the page";
  // The name goes into the set before the region is moved from, and insert() reports false when it
  // was there already.
  if (!names.insert(r.name).second) return "region \"" + r.name + "\" listed twice";
  atlas.regions.push_back(std::move(r));
  return "";
}

// What the lines so far have given: the header, the page, the regions' names.
struct AtlasReading {
  bool sawHeader = false;
  bool sawPage = false;
  std::set<std::string> names;
};

// One line's entry, its first word read; why it is wrong, or nothing.
std::string readEntry(const std::string& word, std::istringstream& words, AtlasData& atlas, AtlasReading& reading) {
  // The first entry that is not blank or a comment must be the header. A second header further
  // down falls through to the unknown entries.
  if (!reading.sawHeader) {
    reading.sawHeader = true;
    int version = 0;
    if (word != "updraft-atlas" || !(words >> version) || version != 1) return "expected \"updraft-atlas 1\"";
    return "";
  }
  if (word == "page") {
    if (reading.sawPage) return "a second page";
    reading.sawPage = true;
    return readPage(words, atlas);
  }
  if (word == "region") return reading.sawPage ? readRegion(words, atlas, reading.names) : "a region before the page";
  return "unknown entry \"" + word + "\"";
}

}  // namespace

std::optional<AtlasData> AtlasData::parse(std::string_view input, std::string* error) {
  AtlasData atlas;
  std::istringstream lines{std::string(input)};
  std::string line;
  int number = 0;
  AtlasReading reading;
  auto fail = [&](const std::string& why) -> std::optional<AtlasData> {
    // Reads the line count at the moment of failure. Blank and comment lines are counted too, so
    // the number matches what a text editor shows.
    if (error) *error = "atlas line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    // A '#' starts a comment anywhere in the line, so names cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (const std::string wrong = readEntry(word, words, atlas, reading); !wrong.empty()) return fail(wrong);
    std::string rest;
    // Catches surplus words after a complete entry, such as a fourth value on a page line. A
    // carriage return at the end of a line counts as white space and is not reported.
    if (words >> rest) return fail("unexpected \"" + rest + "\"");
  }
  // Input made up of nothing but blanks and comments ends here.
  if (!reading.sawHeader) return fail("empty atlas");
  if (!reading.sawPage) return fail("no page");
  return atlas;
}

// The result points into the regions vector, so it holds only as long as that vector is neither
// changed nor destroyed.
const AtlasRegion* AtlasData::findRegion(std::string_view name) const {
  for (const AtlasRegion& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

namespace {

// Missing values default to 0 for translate and rotate but to 1 for scale, because sampleBone()
// adds the former to the setup pose and multiplies by the latter. A key that leaves them out
// therefore changes nothing.
BoneTimeline readBoneTimeline(const json& tracks, const std::string& at) {
  BoneTimeline tl;
  tl.translate = readKeys<TranslateKey>(arrayAt(tracks, "translate", at), at, [&](const json& k) {
    return TranslateKey{number(k, "time", 0, at), number(k, "x", 0, at), number(k, "y", 0, at)};
  });
  tl.rotate = readKeys<RotateKey>(arrayAt(tracks, "rotate", at), at, [&](const json& k) {
    return RotateKey{number(k, "time", 0, at), number(k, "angle", 0, at)};
  });
  tl.scale = readKeys<ScaleKey>(arrayAt(tracks, "scale", at), at, [&](const json& k) {
    return ScaleKey{number(k, "time", 0, at), number(k, "x", 1, at), number(k, "y", 1, at)};
  });
  return tl;
}

SlotTimeline readSlotTimeline(const json& tracks, const std::string& at) {
  SlotTimeline tl;
  tl.alpha = readKeys<AlphaKey>(arrayAt(tracks, "alpha", at), at, [&](const json& k) {
    return AlphaKey{number(k, "time", 0, at), number(k, "value", 1, at)};
  });
  tl.attachment = readKeys<AttachmentKey>(arrayAt(tracks, "attachment", at), at, [&](const json& k) {
    auto it = k.find("name");
    // text() would refuse null, which is a valid value here: it becomes an empty name, meaning
    // that the slot shows nothing from this key on. Leaving the name out altogether is still an
    // error.
    if (it == k.end() || !(it->is_string() || it->is_null()))
      throw ParseError(at + ": an attachment key needs a name or null");
    return AttachmentKey{number(k, "time", 0, at), it->is_null() ? std::string() : it->get<std::string>()};
  });
  return tl;
}

}  // namespace

// The skeleton file's parts, read in order into the skeleton; each throws ParseError naming
// where it went wrong.
struct SkeletonReader {
  static void readBones(const json& root, SkeletonData& data) {
    for (const json& b : arrayAt(root, "bones", "skeleton")) {
      // The name is not known yet, so early errors give the bone's index, which is the count of
      // bones read so far.
      std::string where = "bone " + std::to_string(data.bones_.size());
      if (!b.is_object()) throw ParseError(where + ": must be an object");
      BoneData bone;
      bone.name = text(b, "name", where);
      if (data.findBone(bone.name) >= 0) throw ParseError("bone \"" + bone.name + "\" listed twice");
      if (b.contains("parent")) {
        // Only bones already stored can be found, and this one is not stored yet. Each parent
        // index is therefore lower than its child's, which rules out cycles and lets the upward
        // walk in boneWorldTransform() end.
        bone.parent = data.findBone(text(b, "parent", where));
        if (bone.parent < 0) throw ParseError("bone \"" + bone.name + "\": its parent must come before it");
      }
      bone.setup = {number(b, "x", 0, where), number(b, "y", 0, where), number(b, "rotation", 0, where),
                    number(b, "scaleX", 1, where), number(b, "scaleY", 1, where)};
      data.bones_.push_back(std::move(bone));
    }
    if (data.bones_.empty()) throw ParseError("no bones");
  }

  static void readSlots(const json& root, SkeletonData& data) {
    for (const json& s : arrayAt(root, "slots", "skeleton")) {
      std::string where = "slot " + std::to_string(data.slots_.size());
      if (!s.is_object()) throw ParseError(where + ": must be an object");
      SlotData slot;
      slot.name = text(s, "name", where);
      if (data.findSlot(slot.name) >= 0) throw ParseError("slot \"" + slot.name + "\" listed twice");
      slot.bone = data.findBone(text(s, "bone", where));
      if (slot.bone < 0) throw ParseError("slot \"" + slot.name + "\": unknown bone");
      // An absent attachment leaves the slot empty at setup. Unlike in an attachment key, null is
      // refused here.
      if (s.contains("attachment")) slot.attachment = text(s, "attachment", where);
      slot.alpha = number(s, "alpha", 1, where);
      data.slots_.push_back(std::move(slot));
    }
  }

  static AnimationData readAnimation(const std::string& name, const json& a, const SkeletonData& data) {
    std::string where = "animation \"" + name + "\"";
    if (!a.is_object()) throw ParseError(where + ": must be an object");
    AnimationData anim;
    anim.name = name;
    for (const auto& [boneName, tracks] : objectAt(a, "bones", where).items()) {
      int bone = data.findBone(boneName);
      std::string at = where + " bone \"" + boneName + "\"";
      if (bone < 0 || !tracks.is_object()) throw ParseError(at + ": unknown bone or not an object");
      // Stored under the bone's index rather than its name, so sampling needs no string lookup.
      anim.bones[bone] = readBoneTimeline(tracks, at);
    }
    for (const auto& [slotName, tracks] : objectAt(a, "slots", where).items()) {
      int slot = data.findSlot(slotName);
      std::string at = where + " slot \"" + slotName + "\"";
      if (slot < 0 || !tracks.is_object()) throw ParseError(at + ": unknown slot or not an object");
      anim.slots[slot] = readSlotTimeline(tracks, at);
    }
    float latest = latestKeyTime(anim);
    // Without a stated duration the animation ends at its last key. A longer one holds the final
    // values: keys up to 0.8 and a duration of 1 leave 0.2 seconds at rest. A shorter one is
    // refused, as its last keys would not be reached.
    anim.duration = number(a, "duration", latest, where);
    if (anim.duration < latest) throw ParseError(where + ": keys lie past its duration");
    return anim;
  }
};

std::optional<SkeletonData> SkeletonData::parse(std::string_view input, std::string* error) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the first
  // check below turns into a ParseError.
  json root = json::parse(input, nullptr, false);
  try {
    if (root.is_discarded() || !root.is_object()) throw ParseError("not a JSON object");
    if (root.value("format", std::string()) != "updraft-skeleton" || root.value("version", 0) != 1)
      throw ParseError("not an updraft-skeleton version 1 file");
    SkeletonData data;
    SkeletonReader::readBones(root, data);
    SkeletonReader::readSlots(root, data);
    for (const auto& [name, a] : objectAt(root, "animations", "skeleton").items())
      data.animations_.push_back(SkeletonReader::readAnimation(name, a, data));
    return data;
  } catch (const ParseError& e) {
    // The caller may pass a null error pointer when it needs no reason.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// Also used while loading, when it sees just the bones read so far. The search is linear, and -1
// means not found.
int SkeletonData::findBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
  for (const AnimationData& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

BonePose SkeletonData::sampleBone(const AnimationData& animation, int bone, float t) const {
  // Works on a copy of the setup pose, which is also the answer for a bone the animation does not
  // move. at() throws on an index out of range.
  BonePose pose = bones_.at(static_cast<std::size_t>(bone)).setup;
  auto it = animation.bones.find(bone);
  if (it == animation.bones.end()) return pose;
  const BoneTimeline& tl = it->second;
  if (!tl.translate.empty()) {
    // Keys are offsets from the setup pose: a setup x of 10 with a key value of 5 gives 15.
    pose.x += interpolate(tl.translate, t, [](const TranslateKey& k) { return k.x; });
    pose.y += interpolate(tl.translate, t, [](const TranslateKey& k) { return k.y; });
  }
  // Angles blend as plain numbers and not by the shorter way round, so going from 350 to 10 turns
  // back through 180.
  if (!tl.rotate.empty()) pose.rotation += interpolate(tl.rotate, t, [](const RotateKey& k) { return k.angle; });
  if (!tl.scale.empty()) {
    // Scale keys are factors, so a setup scale of 2 with a key of 0.5 gives 1.
    pose.scaleX *= interpolate(tl.scale, t, [](const ScaleKey& k) { return k.x; });
    pose.scaleY *= interpolate(tl.scale, t, [](const ScaleKey& k) { return k.y; });
  }
  return pose;
}

Affine SkeletonData::boneWorldTransform(const AnimationData& animation, int bone, float t) const {
  Affine world = poseToAffine(sampleBone(animation, bone, t));
  // Each ancestor is multiplied on the left. For a hand on an arm on a root the result is root *
  // arm * hand, which applies the hand's own transform first; the other order would turn the
  // parents about the wrong origin.
  for (int p = bones_.at(static_cast<std::size_t>(bone)).parent; p >= 0; p = bones_[static_cast<std::size_t>(p)].parent)
    world = poseToAffine(sampleBone(animation, p, t)) * world;
  return world;
}

float SkeletonData::sampleSlotAlpha(const AnimationData& animation, int slot, float t) const {
  auto it = animation.slots.find(slot);
  // Alpha keys replace the setup alpha instead of scaling it. Before the first key the first key's
  // value already holds, whereas an attachment keeps its setup name until its first key.
  if (it == animation.slots.end() || it->second.alpha.empty()) return slots_.at(static_cast<std::size_t>(slot)).alpha;
  return interpolate(it->second.alpha, t, [](const AlphaKey& k) { return k.value; });
}

std::string SkeletonData::sampleSlotAttachment(const AnimationData& animation, int slot, float t) const {
  const std::string& setup = slots_.at(static_cast<std::size_t>(slot)).attachment;
  auto it = animation.slots.find(slot);
  if (it == animation.slots.end() || it->second.attachment.empty()) return setup;
  const auto& keys = it->second.attachment;
  int i = keyBefore(keys, t);
  return i < 0 ? setup : keys[static_cast<std::size_t>(i)].name;  // attachments switch, they do not blend
}

std::vector<std::string> SkeletonData::missingRegions(const AtlasData& atlas) const {
  // A set, so a region used by several slots or keys is reported once and the names come out
  // sorted.
  std::set<std::string> missing;
  auto check = [&](const std::string& name) {
    // An empty name means no attachment, so there is no region to look for.
    if (!name.empty() && !atlas.findRegion(name)) missing.insert(name);
  };
  for (const SlotData& s : slots_) check(s.attachment);
  for (const AnimationData& a : animations_)
    for (const auto& [slot, tl] : a.slots)
      for (const AttachmentKey& k : tl.attachment) check(k.name);
  return {missing.begin(), missing.end()};
}

}  // namespace engine
