/*
 * Finds the font file and face index for a family name through fontconfig, preferring fonts that
 * can show Chinese. resolveFont() tries ever looser choices and caches the outcome under a mutex.
 */
#include "engine/render/Font.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Fontconfig returns its nearest match even when the family is not installed, so the character set
// is checked for one sample character. The file name belongs to the match and is copied before
// that is destroyed.
FontFile matchPattern(const std::string& pattern, bool requireCjk = true) {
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
    bool hasCjk = !requireCjk || (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
                  FcCharSetHasChar(cs, 0x98DE));  // 飞
    if (hasCjk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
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
  // The last resort accepts a font without the sample character. If this fails too, the empty path
  // is cached as well and the family is not looked up again.
  if (f.path.empty()) f = matchPattern(family, false);
  cache[family] = f;
  return f;
}

}  // namespace engine
