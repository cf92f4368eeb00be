#pragma once
#include <string>

// The edition's language. The game's texts are written in Chinese where they are drawn; the
// English edition shows each in English instead (and its pictures with words in them come from
// the resources' "en" folder, see engine::FileUtils::setResourceEdition).
namespace appText {

enum class Language { Chinese, English };

void setLanguage(Language language);
Language language();
// "zh" or "en".
const char* languageCode();

// The text in the edition's language: the Chinese as given, or its English. A text without an
// English counterpart (a player's name, say) is shown as it is.
const std::string& say(const std::string& chinese);

// A player's name as the edition shows it: the names the game and the server give before the
// player picks one ("未登陆", "飞行员N") in the edition's words, every other name as it is.
std::string playerName(const std::string& name);

// "N 秒后回到游戏": the seconds left until a simulated advertisement hands back to the game.
std::string secondsUntilBack(int seconds);

}  // namespace appText
