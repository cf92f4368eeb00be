#include "Families.h"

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
  return catalogue;
}

}  // namespace assetgen
