// The plane's explosion as a skeletal animation of our own format (see engine/ui/SkeletonData.h):
// a flash, a fireball, a shock ring, smoke and six shards flying out, all on one atlas page.

#include "Families.h"
#include "Shapes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

using nlohmann::json;

// Builds three matching outputs: a painted page, a text atlas that names the rectangles on it, and
// a JSON skeleton whose slots refer to those rectangles by name. kRegions is the shared state:
// drawPage paints from it and atlasText prints it, so a region moved there moves in both.
// skeletonJson does not read the table, so its attachment names have to be kept equal to the
// region names by hand. addExplosionSkeleton hands the three builder functions to the catalogue,
// and none of them needs another to have run first.
struct Region {
  const char* name;
  int x, y, size;
};

// One table for the page picture and the atlas text, so the two always agree.
const Region kRegions[] = {
    {"flash", 0, 0, 128},  {"fireball", 128, 0, 128}, {"ring", 256, 0, 160},
    {"smoke", 416, 0, 96}, {"shard", 416, 96, 48},
};
// The page must hold the rectangles of kRegions: smoke ends at 416 + 96 = 512 across, and the
// ring's 160 takes up the full height.
constexpr int kPageW = 512, kPageH = 160;
constexpr double kAnimationSeconds = 1.0;
constexpr int kShards = 6;

// The name picks the branch, and a name without a branch of its own is drawn as a shard. rad stops
// 2 pixels short of the rectangle's edge, 62 for a size of 128, which leaves a gap to the
// neighbouring regions.
void drawRegion(cairo_t* cr, const Region& r) {
  double cx = r.x + r.size / 2.0, cy = r.y + r.size / 2.0, rad = r.size / 2.0 - 2;
  std::string name = r.name;
  if (name == "flash") {
    glowDisc(cr, cx, cy, rad, hex(0xffffff));
    starPath(cr, cx, cy, rad, rad * 0.25, 8);
    setColor(cr, hex(0xfff6c0, 0.9));
    cairo_fill(cr);
  } else if (name == "fireball") {
    glowDisc(cr, cx, cy, rad, hex(0xff8a2a));
    cairo_arc(cr, cx, cy, rad * 0.7, 0, 2 * M_PI);
    fillRadial(cr, cx, cy, rad * 0.7, hex(0xfff6c0), hex(0xff5a1a, 0.8));
  } else if (name == "ring") {
    cairo_arc(cr, cx, cy, rad - 8, 0, 2 * M_PI);
    setColor(cr, hex(0xffd27a, 0.35));
    cairo_set_line_width(cr, 14);
    // Keeping the path lets the thin bright stroke follow the same circle as the wide faint one.
    // With rad 78 the circle's radius is 70, and half of the 14-pixel stroke takes it to 77,
    // inside the region's 80.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffffff, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  } else if (name == "smoke") {
    glowDisc(cr, cx, cy, rad, hex(0x5a5068, 0.85));
  } else {  // shard: a bright paper fragment
    polygonPath(cr, {{cx, cy - rad}, {cx + rad * 0.6, cy + rad * 0.8}, {cx - rad * 0.7, cy + rad * 0.4}});
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xff8a2a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

Canvas drawPage() {
  Canvas c(kPageW, kPageH);
  for (const Region& r : kRegions) drawRegion(c.cr(), r);
  return c;
}

std::string atlasText() {
  std::string out = "updraft-atlas 1\n# regions of the explosion, pixels from the page's top-left corner\n";
  out += "page skeleton.png " + std::to_string(kPageW) + " " + std::to_string(kPageH) + "\n";
  for (const Region& r : kRegions)
    out += std::string("region ") + r.name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
           std::to_string(r.size) + " " + std::to_string(r.size) + "\n";
  return out;
}

json alphaTrack(std::initializer_list<std::pair<double, double>> keys) {
  json track = json::array();
  for (auto [t, v] : keys) track.push_back({{"time", t}, {"value", v}});
  return track;
}

json scaleTrack(std::initializer_list<std::pair<double, double>> keys) {
  json track = json::array();
  for (auto [t, s] : keys) track.push_back({{"time", t}, {"x", s}, {"y", s}});
  return track;
}

std::string skeletonJson() {
  // The skeleton's origin is the bottom centre of the plane-sized node; the blast centres 90 above.
  json bones = json::array({{{"name", "root"}}, {{"name", "blast"}, {"parent", "root"}, {"y", 90}}});
  json slots = json::array({
      {{"name", "smoke"}, {"bone", "blast"}, {"attachment", "smoke"}, {"alpha", 0}},
      {{"name", "ring"}, {"bone", "blast"}, {"attachment", "ring"}},
      {{"name", "fireball"}, {"bone", "blast"}, {"attachment", "fireball"}},
      {{"name", "flash"}, {"bone", "blast"}, {"attachment", "flash"}},
  });
  json boneTracks = json::object();
  json slotTracks = json::object();
  boneTracks["blast"] = {{"scale", scaleTrack({{0, 0.3}, {0.15, 1.2}, {1.0, 1.6}})}};
  slotTracks["flash"] = {{"alpha", alphaTrack({{0, 1}, {0.2, 0}})}};
  slotTracks["fireball"] = {{"alpha", alphaTrack({{0, 1}, {0.5, 0.8}, {0.8, 0}})}};
  slotTracks["ring"] = {{"alpha", alphaTrack({{0, 0.9}, {0.6, 0}})}};
  // Smoke starts invisible like its slot, peaks at 0.3 and has faded out at 1.0, where the null
  // name takes the attachment off. That last key equals kAnimationSeconds, so the two change
  // together.
  slotTracks["smoke"] = {
      {"alpha", alphaTrack({{0, 0}, {0.3, 0.8}, {1.0, 0}})},
      {"attachment", json::array({{{"time", 0}, {"name", "smoke"}}, {{"time", 1.0}, {"name", nullptr}}})}};

  for (int i = 0; i < kShards; ++i) {
    std::string bone = "shard" + std::to_string(i + 1);
    // The quarter step turns the directions off the axes: the first shard flies at 15 degrees, the
    // next at 75. For i = 0 the end point is x = 150 * cos 15 = 144.9 and y = 38.8 - 30 = 8.8.
    double a = 2 * M_PI * (i + 0.25) / kShards;
    bones.push_back({{"name", bone}, {"parent", "blast"}, {"rotation", i * 60}});
    slots.push_back({{"name", bone}, {"bone", bone}, {"attachment", "shard"}});
    // 540 degrees is one and a half turns, with the sign alternating between neighbours. Flight,
    // spin and shrinking end at 0.7, when the alpha track below reaches 0.
    boneTracks[bone] = {
        {"translate", json::array({{{"time", 0}, {"x", 0}, {"y", 0}},
                                   {{"time", 0.7}, {"x", 150 * std::cos(a)}, {"y", 150 * std::sin(a) - 30}}})},
        {"rotate", json::array({{{"time", 0}, {"angle", 0}}, {{"time", 0.7}, {"angle", i % 2 ? 540 : -540}}})},
        {"scale", scaleTrack({{0, 1}, {0.7, 0.4}})},
    };
    slotTracks[bone] = {{"alpha", alphaTrack({{0, 1}, {0.5, 1}, {0.7, 0}})}};
  }

  // The lists and tracks are copied into the document here, so the shard loop has to be finished
  // by now.
  json doc = {
      {"format", "updraft-skeleton"},
      {"version", 1},
      {"atlas", "skeleton.atlas"},
      {"bones", bones},
      {"slots", slots},
      {"animations", {{"animation", {{"duration", kAnimationSeconds}, {"bones", boneTracks}, {"slots", slotTracks}}}}},
  };
  return doc.dump(1);
}

}  // namespace

void addExplosionSkeleton(AssetCatalogue& catalogue) {
  catalogue.addBytes("Spine/skeleton.json", skeletonJson);
  catalogue.addBytes("Spine/skeleton.atlas", atlasText);
  catalogue.addPicture("Spine/skeleton.png", drawPage);
}

}  // namespace assetgen
