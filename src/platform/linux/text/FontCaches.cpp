#include "platform/linux/text/FontCaches.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/files/ReadableFile.h"
#include "platform/linux/text/CacheFile.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxCacheSize = FontCaches::kMaxCacheSize;
// A cache directory holds a file for each font directory (and each architecture).
constexpr int kMostEntries = 10000;

bool Safe(const std::string& path, std::uintmax_t maxBytes) {
  const std::optional<FileFault> fault = CheckFile(path, maxBytes);
  return !fault || fault->kind == FileFault::Kind::kMissing;
}

// The name fontconfig gives this machine's caches ends so.
constexpr std::string_view kOwnFormat = "-le64.cache-8";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether every file of `dir` that could be a cache (by its name) is safe to open; the caches of
// this machine's format, by the directory each says it is of, into `byDir` (or, one that cannot
// be read so, `unknown` set).
bool SafeCacheDirectory(const std::string& dir,
                        std::map<std::string, std::vector<std::string>>& byDir, bool& unknown) {
  int budget = kMostEntries;
  std::error_code error;
  std::vector<std::pair<std::string, std::string>> found;
  for (fs::directory_iterator entry(dir, error), end; !error && entry != end;
       entry.increment(error)) {
    if (--budget < 0) return false;
    const std::string name = entry->path().filename().string();
    if (name.find(".cache-") == std::string::npos) continue;
    const std::string path = entry->path().string();
    if (!Safe(path, kMaxCacheSize)) return false;
    if (!EndsWith(name, kOwnFormat)) continue;
    std::optional<CacheFile> cache = CacheFile::Open(path, kMaxCacheSize);
    const auto of = cache ? cache->String(cache->Header().dir) : std::nullopt;
    if (of)
      found.emplace_back(*of, path);
    else
      unknown = true;
  }
  for (auto& [of, path] : found) byDir[of].push_back(std::move(path));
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
      if (SafeCacheDirectory(sysroot_ + path, byDir_, unknown_))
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

// fontconfig opens, in each cache directory, the file named by a hash of the directory's name
// (salted, or of another name, where the configuration says so), and of those that are valid
// takes the newest. Here the file is found by the name each holds instead (fontconfig writes the
// directory's name into the cache it makes for it): where exactly one file of the format read
// here says it is `dir`'s, no other file fontconfig made can be its choice. Should fontconfig
// still not take that one (made for a salt this configuration lacks), it is a cache made for
// `dir` as the directory is now (the reader checks its time), so it holds the fonts a scan of the
// directory gives, and a lookup, which loads it through fontconfig, scans the directory instead.
// Where the files cannot tell (a sysroot, a ".uuid", a file of the format's name not read as
// one, two files for one directory), none is named, and the cache is loaded through fontconfig.
std::optional<std::string> FontCaches::SoleCacheOf(const std::string& dir) const {
  if (!sysroot_.empty() || unknown_) return std::nullopt;
  const auto files = byDir_.find(dir);
  if (files == byDir_.end() || files->second.size() != 1) return std::nullopt;
  const std::optional<FileFault> uuid = CheckFile(dir + "/.uuid", 4096);
  if (!uuid || uuid->kind != FileFault::Kind::kMissing) return std::nullopt;
  return files->second.front();
}

bool FontCaches::MayLoad(const std::string& dir) const {
  // fontconfig reads 36 bytes of it.
  return Safe(sysroot_ + dir + "/.uuid", 4096);
}

}  // namespace fw
