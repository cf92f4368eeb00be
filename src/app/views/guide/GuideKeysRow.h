#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

// The desktop's answer to "tilt the phone": the keys that steer each way (as the settings bind
// them), drawn as key caps beside what they do, in one centred row.
class GuideKeysRow : public engine::Node {
 public:
  static std::shared_ptr<GuideKeysRow> create(const std::vector<std::string>& leftKeys,
                                              const std::vector<std::string>& rightKeys);
  const char* className() const override { return "GuideKeysRow"; }
  // How a key's name shows on its cap: arrows for the arrow keys, letters in capitals.
  static std::string capText(const std::string& keyName);

 private:
  void build(const std::vector<std::string>& leftKeys, const std::vector<std::string>& rightKeys);
  // Adds caps and caption at x; returns the x after them.
  float addSide(const std::vector<std::string>& keys, const std::string& caption, float x);
};
