/*
 * Builds the list of ten texture paths anew at each call, dead_1 to dead_6 and then front_1 to
 * front_4.
 */
#include "app/model/PreloadModel.h"

std::vector<std::string> PreloadModel::getCurrLoadingRes() const {
  std::vector<std::string> paths;
  for (int i = 1; i <= 6; ++i) paths.push_back("Animation/effect_dead/dead_" + std::to_string(i) + ".png");
  for (int i = 1; i <= 4; ++i) paths.push_back("Animation/effect_front/front_" + std::to_string(i) + ".png");
  return paths;
}
