#include "Families.h"

#include <string>

namespace assetgen {

AssetCatalogue buildCatalogue() {
  AssetCatalogue catalogue;
  addDigitSets(catalogue);
  addPlanePictures(catalogue);
  addCoursePictures(catalogue);
  addRunScreenPictures(catalogue);
  addMenuPictures(catalogue);
  addDialogPictures(catalogue);
  addSoundEffects(catalogue);
  addMusicTracks(catalogue);
  addExplosionSkeleton(catalogue);
  addLogoClip(catalogue);
  addDesktopPictures(catalogue);
  // Last: the list of everything above, by which the game tells a whole folder from a broken one.
  std::string manifest;
  for (const auto& entry : catalogue.entries()) manifest += entry.path + "\n";
  catalogue.addBytes("manifest.txt", [manifest] { return manifest; });
  return catalogue;
}

}  // namespace assetgen
