#include "platform/linux/text/SystemFonts.h"

#include <fcntl.h>
#include <fontconfig/fcfreetype.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/linux/files/ReadableFile.h"
#include "platform/linux/text/CacheFile.h"
#include "platform/linux/text/CacheListing.h"
#include "platform/linux/text/ConfigFiles.h"

namespace fw {

namespace {

// No font file is near this; a larger "font" is not read.
constexpr std::uintmax_t kMaxFontSize = std::uintmax_t{256} << 20;

const FcChar8* Text(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }
std::string String(const FcChar8* s) { return reinterpret_cast<const char*>(s); }

std::vector<std::string> Strings(FcStrList* list) {
  std::vector<std::string> out;
  if (!list) return out;
  while (FcChar8* s = FcStrListNext(list)) out.push_back(String(s));
  FcStrListDone(list);
  return out;
}

// Family names as fontconfig compares them: without case (of ASCII letters) or blanks.
char Fold(FcChar8 c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

std::string Folded(const FcChar8* name) {
  std::string out;
  for (const FcChar8* c = name; *c; ++c)
    if (*c != ' ') out.push_back(Fold(*c));
  return out;
}

// A family name folded, hashed (FNV-1a): the index keeps these, not the names. Two names with one
// hash only cost a cache looked at in vain; what is taken from it is still compared by name.
std::uint64_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : name) {
    if (c == ' ') continue;
    hash = (hash ^ static_cast<unsigned char>(Fold(static_cast<FcChar8>(c)))) * 1099511628211u;
  }
  return hash;
}

std::uint64_t FoldedHash(const FcChar8* name) {
  return FoldedHash(std::string_view(reinterpret_cast<const char*>(name)));
}

// Most names recur (a family's every style, its names in other languages).
void SortUnique(std::vector<std::uint64_t>& hashes) {
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
}

// `name` folded is `folded`: compared in place, for every family of every font in the caches.
bool IsFolded(const FcChar8* name, const std::string& folded) {
  size_t i = 0;
  for (const FcChar8* c = name; *c; ++c) {
    if (*c == ' ') continue;
    if (i == folded.size() || Fold(*c) != folded[i]) return false;
    ++i;
  }
  return i == folded.size();
}

bool HasFamily(FcPattern& font, const std::vector<std::string>& families) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(&font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    for (const std::string& folded : families)
      if (IsFolded(family, folded)) return true;
  }
  return false;
}

// The families the configuration binds to the request as strongly as its own name (the name and
// its aliases, in order): a font of one of them is a better match than any font of none.
std::vector<std::string> StrongFamilies(FcPattern& request) {
  std::vector<std::string> families;
  FcValue value{};
  FcValueBinding binding{};
  for (int i = 0;
       FcPatternGetWithBinding(&request, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    if (value.type == FcTypeString && binding == FcValueBindingStrong)
      families.push_back(String(value.u.s));
  }
  return families;
}

std::vector<std::string> Folded(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& name : names) out.push_back(Folded(Text(name)));
  return out;
}

// fontconfig weighs these ahead of the family: where the request names one, a font of another
// family could still win on it, unless the font found already has the value asked for.
bool BestAheadOfFamily(FcPattern& request, FcPattern& font) {
  for (const char* object :
       {FC_FILE, FC_FONTFORMAT, FC_VARIABLE, FC_SCALABLE, FC_COLOR, FC_FOUNDRY, FC_CHARSET}) {
    FcValue wanted{}, has{};
    if (FcPatternGet(&request, object, 0, &wanted) != FcResultMatch) continue;
    if (FcPatternGet(&font, object, 0, &has) != FcResultMatch || !FcValueEqual(wanted, has))
      return false;
  }
  return true;
}

// A copy that refers to nothing in a mapped cache. The character set, which stays in the cache
// when copied, is left out: the requests name none, so it plays no part in the choice.
FcPattern* Detached(FcPattern& font) {
  FcPattern* copy = FcPatternDuplicate(&font);
  if (copy) FcPatternDel(copy, FC_CHARSET);
  return copy;
}

bool IsFontFile(const std::string& path) { return !CheckFile(path, kMaxFontSize); }

// fontconfig reads every configured directory whatever the rules; they choose among the
// directories found below.
bool Reads(const FontSelection& selection, const std::vector<std::string>& configured,
           const std::string& dir) {
  return std::find(configured.begin(), configured.end(), dir) != configured.end() ||
         selection.AcceptsFile(dir);
}

// fontconfig does not say why a cache or a font would not open. Out of descriptors, every
// directory would look empty and another family be chosen without a word: that is an error.
// (Loading a cache takes two at once.)
void CheckDescriptors(const std::string& dir) {
  const int first = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int error = first < 0 ? errno : 0;
  const int second = first < 0 ? -1 : open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int why = first < 0 ? error : second < 0 ? errno : 0;
  if (second >= 0) close(second);
  if (first >= 0) close(first);
  if (why == EMFILE || why == ENFILE)
    throw std::runtime_error("Cannot read the font directory " + dir + ": " + std::strerror(why));
}

}  // namespace

// Left to look in the home, fontconfig also reads the user's configuration and font directories.
// (FcInitLoadConfigAndFonts would swap a configuration that names no cache directory for
// fontconfig's built-in one once the home is out of bounds.)
SystemFonts::SystemFonts() {
  FcConfigEnableHome(FcFalse);
  config_.reset(FcConfigCreate());
  if (!config_) throw std::runtime_error("Out of memory loading the font configuration");
  std::string mainFile;
  if (FcChar8* file = FcConfigGetFilename(config_.get(), nullptr)) {
    mainFile = String(file);
    std::free(file);
  } else {
    const char* named = std::getenv("FONTCONFIG_FILE");
    throw std::runtime_error(std::string("Cannot find the font configuration ") +
                             (named ? named : "fonts.conf") +
                             (named ? " (named by FONTCONFIG_FILE)" : ""));
  }
  // Reading the whole configuration takes as long as indexing a desktop's caches: the places the
  // main file names are indexed meanwhile, and the index kept where the whole configuration
  // names the same places and rejects none of them.
  std::future<std::optional<Ahead>> ahead;
  try {
    ahead = std::async(std::launch::async, IndexAhead, mainFile);
  } catch (const std::system_error&) {
    // No thread to be had: indexed once the configuration is read.
  }
  selection_ = LoadConfigFiles(*config_);
  const std::vector<std::string> dirs = Strings(FcConfigGetFontDirs(config_.get()));
  std::optional<Ahead> early = ahead.valid() ? ahead.get() : std::nullopt;
  if (early && early->dirs == dirs &&
      early->cacheDirs == Strings(FcConfigGetCacheDirs(config_.get())) &&
      std::all_of(early->directories.begin(), early->directories.end(),
                  [&](const Directory& dir) { return Reads(selection_, dirs, dir.path); })) {
    // The same cache directories: its caches load as the whole configuration's would.
    places_ = std::move(early->config);
    caches_ = std::move(early->caches);
    directories_ = std::move(early->directories);
  } else {
    caches_ = std::make_unique<FontCaches>(*config_);
    directories_ = IndexOf(dirs, *caches_, &selection_);
  }
}

SystemFonts::~SystemFonts() = default;

// Whatever goes wrong here is met again, and said, when the whole configuration is indexed.
std::optional<SystemFonts::Ahead> SystemFonts::IndexAhead(const std::string& mainFile) {
  try {
    const std::string places = FontPlacesOf(mainFile);
    if (places.empty()) return std::nullopt;
    Ahead ahead;
    ahead.config.reset(FcConfigCreate());
    if (!ahead.config || !FcConfigParseAndLoadFromMemory(ahead.config.get(), Text(places), FcFalse))
      return std::nullopt;
    ahead.caches = std::make_unique<FontCaches>(*ahead.config);
    ahead.dirs = Strings(FcConfigGetFontDirs(ahead.config.get()));
    ahead.cacheDirs = Strings(FcConfigGetCacheDirs(ahead.config.get()));
    ahead.directories = IndexOf(ahead.dirs, *ahead.caches, nullptr);
    return ahead;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Every configured directory and, below it, every subdirectory, in fontconfig's own order (each
// level before the next), so that among equally good fonts the same one wins; for each with a
// valid cache, the families it holds. One pass over the caches, on the loading thread: a lookup
// then opens only the caches that hold its families.
std::vector<SystemFonts::Directory> SystemFonts::IndexOf(const std::vector<std::string>& dirs,
                                                         const FontCaches& caches,
                                                         const FontSelection* selection) {
  std::vector<Directory> directories;
  std::deque<std::string> pending(dirs.begin(), dirs.end());
  std::set<std::string> seen;
  for (; !pending.empty(); pending.pop_front()) {
    Directory dir{pending.front(), false, {}};
    if (!seen.insert(dir.path).second || (selection && !Reads(*selection, dirs, dir.path)))
      continue;
    if (ReadInPlace(caches, dir, pending)) {
      // Read through a small window: fontconfig would map the whole cache and make it resident.
    } else if (FcCache* cache = LoadCache(caches, dir.path)) {
      dir.cached = true;
      if (FcFontSet* cached = FcCacheCopySet(cache)) {
        FcChar8* family = nullptr;
        for (int i = 0; i < cached->nfont; ++i) {
          for (int k = 0;
               FcPatternGetString(cached->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
            dir.families.push_back(FoldedHash(family));
        }
        FcFontSetDestroy(cached);
        SortUnique(dir.families);
      }
      for (int i = 0; i < FcCacheNumSubdir(cache); ++i)
        pending.push_back(String(FcCacheSubdir(cache, i)));
      FcDirCacheUnload(cache);
    } else {
      CheckDescriptors(dir.path);
      // No valid cache: its subdirectories may have theirs.
      std::error_code error;
      std::filesystem::directory_iterator it(dir.path, error), end;
      for (; !error && it != end; it.increment(error))
        if (it->is_directory(error)) pending.push_back(it->path().string());
    }
    directories.push_back(std::move(dir));
  }
  return directories;
}

bool SystemFonts::ReadInPlace(const FontCaches& caches, Directory& dir,
                              std::deque<std::string>& pending) {
  const std::optional<std::string> file = caches.SoleCacheOf(dir.path);
  std::optional<CacheFile> cache =
      file ? CacheFile::Open(*file, FontCaches::kMaxCacheSize) : std::nullopt;
  if (!cache || !MadeFor(cache->Header(), dir.path)) return false;
  std::vector<std::uint64_t> families;
  const std::optional<CacheListing> listing = ReadCacheListing(
      *cache, [&](std::string_view family) { families.push_back(FoldedHash(family)); });
  if (!listing || listing->dir != dir.path) return false;
  SortUnique(families);
  dir.cached = true;
  dir.families = std::move(families);
  pending.insert(pending.end(), listing->subdirs.begin(), listing->subdirs.end());
  return true;
}

FcCache* SystemFonts::LoadCache(const FontCaches& caches, const std::string& dir) {
  if (!caches.MayLoad(dir)) return nullptr;
  return FcDirCacheLoad(Text(dir), &caches.Loader(), nullptr);
}

SystemFonts::SetPtr SystemFonts::Collect(const std::vector<std::string>& families,
                                         bool scanUncached) const {
  SetPtr found(FcFontSetCreate());
  if (!found) throw std::runtime_error("Out of memory looking up fonts");
  auto keep = [&](FcPattern& font) {
    FcBool scalable = FcFalse;
    // Glyphs are drawn at any pixel size, so a bitmap-only font will not do (the system's
    // configuration rejects those too).
    if (FcPatternGetBool(&font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return;
    if (!families.empty() && !HasFamily(font, families)) return;
    if (!selection_.AcceptsFont(font)) return;
    if (FcPattern* copy = Detached(font); copy && !FcFontSetAdd(found.get(), copy))
      FcPatternDestroy(copy);
  };
  std::vector<std::uint64_t> hashes;
  for (const std::string& family : families) hashes.push_back(FoldedHash(Text(family)));
  auto holds = [&](const Directory& dir) {
    return families.empty() || std::any_of(hashes.begin(), hashes.end(), [&](std::uint64_t hash) {
             return std::binary_search(dir.families.begin(), dir.families.end(), hash);
           });
  };
  for (const Directory& dir : directories_) {
    if (dir.cached) {
      if (!holds(dir)) continue;
      if (FcCache* cache = LoadCache(*caches_, dir.path)) {
        if (FcFontSet* cached = FcCacheCopySet(cache)) {
          for (int i = 0; i < cached->nfont; ++i) keep(*cached->fonts[i]);
          FcFontSetDestroy(cached);
        }
        FcDirCacheUnload(cache);
        continue;
      }
      CheckDescriptors(dir.path);  // changed since: scanned like any directory without a cache
    }
    // Its fonts are scanned here, the way fontconfig would before writing a cache, when needed.
    if (!scanUncached) continue;
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::directory_iterator it(dir.path, error), end;
    for (; !error && it != end; it.increment(error))
      if (!it->is_directory(error)) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      // Never a FIFO (open would block), a device or a huge file.
      if (!IsFontFile(file)) continue;
      SetPtr scanned(FcFontSetCreate());
      if (!scanned || !FcFreeTypeQueryAll(Text(file), -1, nullptr, nullptr, scanned.get())) {
        CheckDescriptors(dir.path);
        continue;
      }
      for (int i = 0; i < scanned->nfont; ++i) {
        FcConfigSubstitute(config_.get(), scanned->fonts[i], FcMatchScan);
        keep(*scanned->fonts[i]);
      }
    }
  }
  return found;
}

SystemFonts::PatternPtr SystemFonts::Best(FcFontSet& fonts, FcPattern& request) const {
  FcFontSet* sets[] = {&fonts};
  FcResult result = FcResultNoMatch;
  return PatternPtr(FcFontSetMatch(config_.get(), sets, 1, &request, &result));
}

std::optional<FontChoice> SystemFonts::Find(const std::string& name, bool bold, bool italic) {
  PatternPtr request(FcPatternCreate());
  if (!request) throw std::runtime_error("Out of memory looking up fonts");
  FcPatternAddString(request.get(), FC_FAMILY, Text(name));
  FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(config_.get(), request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());
  const std::vector<std::string> named = StrongFamilies(*request);
  const std::vector<std::string> strong = Folded(named);

  PatternPtr match;
  auto strongMatch = [&](FcFontSet& fonts) {
    match = Best(fonts, *request);
    return match && HasFamily(*match, strong) && BestAheadOfFamily(*request, *match);
  };
  bool found = false;
  if (!strong.empty()) {
    Candidates& candidates = byFamilies_[strong];
    if (!candidates.cached) candidates.cached = Collect(strong, false);
    found = strongMatch(*candidates.cached);
    if (!found) {
      if (!candidates.all) candidates.all = Collect(strong, true);
      found = strongMatch(*candidates.all);
    }
  }
  if (!found) {
    if (!everything_) everything_ = Collect({}, true);
    match = Best(*everything_, *request);
  }
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    return std::nullopt;
  FontChoice choice;
  choice.path = String(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &choice.index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch)
    choice.family = String(family);
  // Silent for the name and the aliases the configuration gives it as metric-compatible.
  if (!found && !HasFamily(*match, strong)) {
    for (size_t i = named.size() > 1 ? 1 : 0; i < named.size(); ++i)
      choice.instead += (choice.instead.empty() ? "" : ", ") + named[i];
    if (choice.instead.empty()) choice.instead = name;
  }
  return choice;
}

}  // namespace fw
