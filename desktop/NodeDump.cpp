/*
 * Walks a node and its descendants depth first, giving each one a JSON object nested in its
 * parent's children array.
 */
#include "NodeDump.h"

#include "engine/core/Node.h"
#include "engine/ui/Menu.h"

nlohmann::json dumpNodeTree(const engine::Node& n) {
  nlohmann::json j;
  j["class"] = n.className();
  j["name"] = n.getName();
  j["tag"] = n.getTag();
  j["position"] = {n.getPositionX(), n.getPositionY()};
  j["size"] = {n.getContentSize().width, n.getContentSize().height};
  j["rotation"] = n.getRotation();
  j["scale"] = {n.getScaleX(), n.getScaleY()};
  auto box = n.getWorldBoundingBox();
  j["bounds"] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
  j["visible"] = n.isVisible();
  // The keys enabled, picture and text appear only where they apply, so a reader must test for
  // them; children is written even for a leaf, as an empty array.
  if (auto* item = dynamic_cast<const engine::MenuItem*>(&n)) j["enabled"] = item->isEnabled();
  j["opacity"] = n.getOpacity();
  if (auto p = n.dumpPicture(); !p.empty()) j["picture"] = p;
  if (auto t = n.dumpText(); !t.empty()) j["text"] = t;
  nlohmann::json kids = nlohmann::json::array();
  for (auto& c : n.getChildren()) kids.push_back(dumpNodeTree(*c));
  j["children"] = kids;
  return j;
}
