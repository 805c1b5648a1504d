#include "platform/linux/text/SystemFonts.h"

#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fw {

namespace {

const FcChar8* Text(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::vector<std::string> Strings(FcStrList* list) {
  std::vector<std::string> out;
  if (!list) return out;
  while (FcChar8* s = FcStrListNext(list)) out.emplace_back(reinterpret_cast<const char*>(s));
  FcStrListDone(list);
  return out;
}

}  // namespace

// Left to look in the home, fontconfig also reads the user's configuration and font directories.
// (FcInitLoadConfigAndFonts would swap a configuration that names no cache directory for
// fontconfig's built-in one once the home is out of bounds.)
SystemFonts::SystemFonts() : fonts_(FcFontSetCreate()) {
  FcConfigEnableHome(FcFalse);
  config_.reset(FcConfigCreate());
  if (!config_ || !fonts_ || !FcConfigParseAndLoad(config_.get(), nullptr, FcTrue))
    throw std::runtime_error("Cannot load the fontconfig configuration");
  AddDirectories();
}

SystemFonts::~SystemFonts() = default;

// Every configured directory and, below it, every subdirectory, in fontconfig's own order (each
// level before the next), so that among equally good fonts the same one wins.
void SystemFonts::AddDirectories() {
  std::deque<std::string> pending;
  for (std::string& dir : Strings(FcConfigGetFontDirs(config_.get())))
    pending.push_back(std::move(dir));
  std::set<std::string> seen;
  for (; !pending.empty(); pending.pop_front()) {
    const std::string dir = pending.front();
    if (!seen.insert(dir).second) continue;
    if (FcCache* cache = FcDirCacheLoad(Text(dir), config_.get(), nullptr)) {
      if (FcFontSet* cached = FcCacheCopySet(cache)) {
        for (int i = 0; i < cached->nfont; ++i) {
          FcPatternReference(cached->fonts[i]);
          AddFont(cached->fonts[i]);
        }
        FcFontSetDestroy(cached);
      }
      for (int i = 0; i < FcCacheNumSubdir(cache); ++i)
        pending.emplace_back(reinterpret_cast<const char*>(FcCacheSubdir(cache, i)));
      FcDirCacheUnload(cache);
      continue;
    }
    // No valid cache: scan the directory here, the way fontconfig would before writing one.
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error), end;
    for (; !error && it != end; it.increment(error)) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      if (std::filesystem::is_directory(file, error)) {
        pending.push_back(file);
        continue;
      }
      std::unique_ptr<FcFontSet, SetCloser> scanned(FcFontSetCreate());
      if (!scanned || !FcFreeTypeQueryAll(Text(file), -1, nullptr, nullptr, scanned.get()))
        continue;
      for (int i = 0; i < scanned->nfont; ++i) {
        FcConfigSubstitute(config_.get(), scanned->fonts[i], FcMatchScan);
        FcPatternReference(scanned->fonts[i]);
        AddFont(scanned->fonts[i]);
      }
    }
  }
}

// Takes the reference it is given. Glyphs are drawn at any pixel size, so a bitmap-only font
// will not do (the system's configuration rejects those too).
void SystemFonts::AddFont(FcPattern* font) {
  FcBool scalable = FcFalse;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
      !FcFontSetAdd(fonts_.get(), font))
    FcPatternDestroy(font);
}

SystemFonts::PatternPtr SystemFonts::Match(FcPattern& pattern) const {
  FcConfigSubstitute(config_.get(), &pattern, FcMatchPattern);
  FcDefaultSubstitute(&pattern);
  FcFontSet* sets[] = {fonts_.get()};
  FcResult result = FcResultNoMatch;
  return PatternPtr(FcFontSetMatch(config_.get(), sets, 1, &pattern, &result));
}

}  // namespace fw
