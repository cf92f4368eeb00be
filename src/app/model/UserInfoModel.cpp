#include "app/model/UserInfoModel.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/model/PlayerIdentity.h"
#include "app/model/ReadWriter.h"
#include "app/model/ServerBlock.h"
#include "engine/log/Log.h"

namespace {
using namespace serverBlock;

// The owned planes arrive as the text of a JSON array ("[1,2,7]", "[]"); nullopt when unreadable.
std::optional<std::vector<int>> ownedPlanes(const nlohmann::json& planes) {
  const nlohmann::json list = planes.is_string() ? serverBlock::parse(planes.get_ref<const std::string&>()) : planes;
  if (!list.is_array()) return std::nullopt;
  std::vector<int> out;
  for (auto& id : list)
    if (auto shopId = integer<int>(id)) out.push_back(*shopId);
  return out;
}
}  // namespace

void UserInfoModel::setUserInfo(const nlohmann::json& user) {
  if (auto id = integer<long long>(member(user, "id"))) userInfo.userId = *id;
  const auto& name = member(user, "name");
  if (!name.is_null()) userInfo.userName = text(name);
  if (auto gold = integer<int>(member(user, "now_gold"))) userInfo.coinNum = *gold;
  // A face outside 1..4 is unreadable: stored, it would be refused at every later login.
  if (auto face = integer<int>(member(user, "icon")); face && PlayerIdentity::isFace(*face)) {
    userInfo.faceId = *face;
    // Written straight to the store like the login's identity keys, and flushed at once: the face
    // must survive a launch that ends before anything else is stored.
    PlayerIdentity::storeFace(readWriter->store(), *face);
  }
}

void UserInfoModel::setCurrUserAirPlaneInfo(const nlohmann::json& user) {
  if (auto plane = integer<int>(member(user, "now_plane"))) currUserAirPlane = *plane;
  const auto& planes = member(user, "planes");
  if (planes.is_null()) return;
  if (auto owned = ownedPlanes(planes))
    haveGetAirPlane = std::move(*owned);
  else
    engine::log::warn("user: unreadable planes %s, owned planes kept", brief(planes).c_str());
}

void UserInfoModel::setUserBestScore(const nlohmann::json& user) {
  if (auto score = number(member(user, "score"))) bestGameScore = *score;
}
