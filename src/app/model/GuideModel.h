#pragma once
#include <string>
#include <vector>

// The pictures of the guide shown before a run, in order.
class GuideModel {
 public:
  const std::vector<std::string>& readGuideConfig() const { return guideRes; }
  // A guide of other pictures (a longer tutorial); the next guide shown uses it.
  void setGuideConfig(std::vector<std::string> pictures) { guideRes = std::move(pictures); }

 private:
  std::vector<std::string> guideRes = {"Guide/bg_guide1.png"};
};
