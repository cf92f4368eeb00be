#include "app/model/AppModel.h"

#include "app/model/GameInfoModel.h"

AppModel::AppModel() : gameInfoModel_(std::make_unique<GameInfoModel>()) {}
AppModel::~AppModel() = default;
