/*
 * Creates and destroys the models, in the one place that includes all their full definitions.
 */
#include "app/model/AppModel.h"

#include "app/model/GameInfoModel.h"
#include "app/model/GuideModel.h"
#include "app/model/PreloadModel.h"
#include "app/model/PropModel.h"
#include "app/model/RankModel.h"
#include "app/model/ShopInfoModel.h"
#include "app/model/SignModel.h"
#include "app/model/TaskInfoModel.h"
#include "app/model/UserInfoModel.h"

// C++ initialises members in the order they are declared, not in the order of this list, so keep
// the two alike.
AppModel::AppModel()
    : userInfoModel_(std::make_unique<UserInfoModel>()),
      gameInfoModel_(std::make_unique<GameInfoModel>()),
      preloadModel_(std::make_unique<PreloadModel>()),
      guideModel_(std::make_unique<GuideModel>()),
      shopInfoModel_(std::make_unique<ShopInfoModel>()),
      rankModel_(std::make_unique<RankModel>()),
      taskInfoModel_(std::make_unique<TaskInfoModel>()),
      signModel_(std::make_unique<SignModel>()),
      propModel_(std::make_unique<PropModel>()) {}

// Defaulted here because unique_ptr can only delete a complete type.
AppModel::~AppModel() = default;
