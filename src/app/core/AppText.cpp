/*
 * Holds the edition's language in one variable, Chinese until setLanguage changes it, and
 * translates whenever a text is asked for. Fixed texts go through a lookup keyed by the whole
 * Chinese string, while texts with a number in them are put together in playerName and
 * secondsUntilBack. A string fetched before a change of language keeps its old wording.
 */
#include "app/core/AppText.h"

#include <unordered_map>

namespace appText {
namespace {
Language current = Language::Chinese;

// Every text the game draws in a label, beside its English.
const std::unordered_map<std::string, std::string>& english() {
  // Keys must equal the drawn or received text byte for byte, punctuation and its width included;
  // a text reworded elsewhere but not here appears in Chinese in the English edition. Built on
  // first use and kept until exit, so references into it stay valid.
  static const std::unordered_map<std::string, std::string> table{
      // Tips of the game itself.
      {"修改个人信息成功", "Profile saved"},
      {"自动加速中，请稍等...", "Boosting on its own, wait a moment..."},
      {"您已领取完所有的签到奖励!", "You have claimed every sign-in gift!"},
      {"网络连接失败，请稍后再试", "No connection to the server: try again later"},
      {"广告", "Advertisement"},
      {"左转", "steer left"},
      {"右转", "steer right"},
      // The server's error codes.
      {"缺少token", "Not signed in (no token)"},
      {"无效的token", "Invalid sign-in token"},
      {"token已过期", "Sign-in expired"},
      {"参数错误", "Bad request"},
      {"服务器内部错误", "Server error"},
      {"配置不存在", "No such setting"},
      {"商品不存在", "No such item"},
      {"无效的支付方式", "Invalid way to pay"},
      {"玩家金币不足", "Not enough stars"},
      {"开启宝箱出错", "The chest could not be opened"},
      {"已下架", "No longer for sale"},
      {"不能重复购买", "Already bought"},
      {"关卡配置不存在", "No such level"},
      {"关卡未解锁", "Level locked"},
      {"关卡没有开始记录", "The level was never started"},
      {"复活次数不足", "No relives left"},
      {"体力不足，无法进入关卡", "Not enough energy to play"},
      {"物品数量不足无法使用", "Not enough of this item"},
      {"玩家银币不足", "Not enough silver"},
      {"物品配置不存在", "No such item"},
      {"不支持此物品的使用", "This item cannot be used"},
      {"物品已过期", "This item has expired"},
      {"任务不存在", "No such task"},
      {"任务未完成", "Task not done yet"},
      {"任务奖励已领取", "Task reward already claimed"},
      {"任务配置不存在", "No such task"},
      {"任务不允许跳过", "This task cannot be skipped"},
      {"这一天的签到还没开始，明天再来吧", "This day has not come yet: come back tomorrow"},
  };
  return table;
}
}  // namespace

void setLanguage(Language language) { current = language; }
Language language() { return current; }
const char* languageCode() { return current == Language::English ? "en" : "zh"; }

// May return the argument itself (Chinese edition, or no entry), so a caller passing a temporary
// must copy the result before the statement ends.
const std::string& say(const std::string& chinese) {
  if (current == Language::Chinese) return chinese;
  auto it = english().find(chinese);
  return it == english().end() ? chinese : it->second;
}

std::string playerName(const std::string& name) {
  static const std::string notSignedIn = "未登陆", pilot = "飞行员";
  if (current == Language::Chinese) return name;
  if (name == notSignedIn) return "Not signed in";
  // Sizes are in bytes, so the cut falls exactly behind the prefix: "飞行员12" leaves "12" and
  // becomes "Pilot 12". A bare "飞行员", or one followed by anything but digits, is returned
  // unchanged.
  const std::string number = name.compare(0, pilot.size(), pilot) == 0 ? name.substr(pilot.size()) : "";
  if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) return "Pilot " + number;
  return name;
}

std::string secondsUntilBack(int seconds) {
  if (current == Language::English) return "Back to the game in " + std::to_string(seconds) + " s";
  return std::to_string(seconds) + " 秒后回到游戏";
}

}  // namespace appText
