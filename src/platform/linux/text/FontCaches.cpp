#include "platform/linux/text/FontCaches.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/linux/files/ReadableFile.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// Debian's largest cache is some 3 MiB (all of Noto's fonts in one directory).
constexpr std::uintmax_t kMaxCacheSize = std::uintmax_t{64} << 20;
// A cache directory holds a file for each font directory (and each architecture).
constexpr int kMostEntries = 10000;

bool Safe(const std::string& path, std::uintmax_t maxBytes) {
  const std::optional<FileFault> fault = CheckFile(path, maxBytes);
  return !fault || fault->kind == FileFault::Kind::kMissing;
}

// Whether every file of `dir` that could be a cache (by its name) is safe to open.
bool SafeCacheDirectory(const std::string& dir) {
  int budget = kMostEntries;
  std::error_code error;
  for (fs::directory_iterator entry(dir, error), end; !error && entry != end;
       entry.increment(error)) {
    if (--budget < 0) return false;
    if (entry->path().filename().string().find(".cache-") == std::string::npos) continue;
    if (!Safe(entry->path().string(), kMaxCacheSize)) return false;
  }
  return true;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

FontCaches::FontCaches(FcConfig& config) : config_(config) {
  if (const FcChar8* sysroot = FcConfigGetSysRoot(&config))
    sysroot_ = reinterpret_cast<const char*>(sysroot);
  std::vector<std::string> kept;
  bool leftOut = false;
  if (FcStrList* list = FcConfigGetCacheDirs(&config)) {
    while (FcChar8* dir = FcStrListNext(list)) {
      const std::string path = reinterpret_cast<const char*>(dir);
      if (SafeCacheDirectory(sysroot_ + path))
        kept.push_back(path);
      else
        leftOut = true;
    }
    FcStrListDone(list);
  }
  if (!leftOut) return;
  own_.reset(FcConfigCreate());
  if (!own_) throw std::runtime_error("Out of memory loading the font configuration");
  if (!sysroot_.empty())
    FcConfigSetSysRoot(own_.get(), reinterpret_cast<const FcChar8*>(sysroot_.c_str()));
  std::string body = "<fontconfig>";
  for (const std::string& dir : kept) body += "<cachedir>" + Escaped(dir) + "</cachedir>";
  body += "</fontconfig>";
  if (!FcConfigParseAndLoadFromMemory(own_.get(), reinterpret_cast<const FcChar8*>(body.c_str()),
                                      FcTrue))
    throw std::runtime_error("Cannot load the font cache directories");
}

FontCaches::~FontCaches() = default;

bool FontCaches::MayLoad(const std::string& dir) const {
  // fontconfig reads 36 bytes of it.
  return Safe(sysroot_ + dir + "/.uuid", 4096);
}

}  // namespace fw
