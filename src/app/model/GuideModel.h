#pragma once
#include <string>
#include <vector>

// The pictures of the guide shown before a run, in order.
class GuideModel {
 public:
  const std::vector<std::string>& readGuideConfig() const { return guideRes; }

 private:
  std::vector<std::string> guideRes = {"Guide/bg_guide1.png"};
};
