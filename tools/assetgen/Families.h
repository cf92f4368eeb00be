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

// The whole table, in the order above.
AssetCatalogue buildCatalogue();

}  // namespace assetgen
