/*
 * Finds font files through fontconfig, by family for text and by character for emoji. Both
 * resolvers rely on matchPattern(), which gives an empty path when nothing suits; resolveFont()
 * takes that as the sign to try its next choice.
 */
#include "engine/render/Font.h"

#include <fontconfig/fontconfig.h>

#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

constexpr FcChar32 kFei = 0x98DE;        // 飞: a face that draws Chinese
constexpr FcChar32 kGrinning = 0x1F600;  // 😀: a face that draws emoji

// The file fontconfig matches to a pattern, if that face has the given character (0: any face).
FontFile matchPattern(const std::string& pattern, FcChar32 mustHave = kFei) {
  FontFile out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return out;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    FcCharSet* cs = nullptr;
    // fontconfig returns its nearest face even when that lacks the wanted character, so the face's
    // own character set decides.
    bool has = !mustHave || (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
                             FcCharSetHasChar(cs, mustHave));
    if (has && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // The string belongs to `match`, so it is copied before the pattern is destroyed.
      out.path = reinterpret_cast<const char*>(file);
      out.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

}  // namespace

FontFile resolveFont(const std::string& family) {
  static std::mutex mutex;
  static std::map<std::string, FontFile> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(family); it != cache.end()) return it->second;
  FontFile f = matchPattern(family + ":lang=zh-cn");
  if (f.path.empty()) f = matchPattern(":lang=zh-cn");
  const char* wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  if (f.path.empty() && std::filesystem::exists(wqy)) f = {wqy, 0};
  // Last resort: 0 lifts the character check, so a face without Chinese is accepted.
  if (f.path.empty()) f = matchPattern(family, 0);
  // An empty result is cached too, so a failed family is not searched for again.
  cache[family] = f;
  return f;
}

FontFile resolveFallbackFont() {
  const std::string shipped = FileUtils::resourceRoot() + "/" + kShippedFallbackFont;
  if (!FileUtils::resourceRoot().empty() && std::filesystem::exists(shipped)) return {shipped, 0};
  // Searched once, on the first call that finds no shipped font.
  static const FontFile installed = matchPattern("emoji:color=true", kGrinning);
  return installed;
}

}  // namespace engine
