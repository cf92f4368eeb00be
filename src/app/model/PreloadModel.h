#pragma once
#include <string>
#include <vector>

// The textures loaded ahead of the first run (the death and front effects), and how many of the
// load requests were issued.
class PreloadModel {
 public:
  std::vector<std::string> getCurrLoadingRes() const;
  void setCurrLodingPercent(double share) { currLoadPercent = share; }
  double getCurrLodingPercent() const { return currLoadPercent; }

 private:
  double currLoadPercent = 0;
};
