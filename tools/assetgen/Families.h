#pragma once
// Each family adds its files to the catalogue; together they are every file the game loads.

#include "AssetCatalogue.h"

namespace assetgen {

void addDigitSets(AssetCatalogue& catalogue);
void addPlanePictures(AssetCatalogue& catalogue);
void addCoursePictures(AssetCatalogue& catalogue);
void addRunScreenPictures(AssetCatalogue& catalogue);
void addMenuPictures(AssetCatalogue& catalogue);
void addDialogPictures(AssetCatalogue& catalogue);
void addSoundEffects(AssetCatalogue& catalogue);
void addMusicTracks(AssetCatalogue& catalogue);
void addExplosionSkeleton(AssetCatalogue& catalogue);
void addLogoClip(AssetCatalogue& catalogue);
void addDesktopPictures(AssetCatalogue& catalogue);

// Plane `type` (1..11) seen from above, nose up, as the run draws it.
Canvas drawPlane(int type);

// The whole table, in the order above.
AssetCatalogue buildCatalogue();

}  // namespace assetgen
