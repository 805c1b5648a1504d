#pragma once

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/text/FontCaches.h"
#include "platform/linux/text/FontSelection.h"

namespace fw {

// The face fontconfig would choose for a name, as plain data of our own.
struct FontChoice {
  std::string path;
  int index = 0;  // of the face inside the file
  std::string family;
  // When the face is of another family than the name and the aliases the configuration binds to
  // it (none of them installed, or all rejected): those families, to say so.
  std::string instead;
};

// The system's font configuration, and the fonts of its directories looked up the way
// fontconfig's own matching would choose among all of them, without building the whole set:
// only the fonts of the families the configuration binds to a name (its metric-compatible
// aliases) are taken, from the valid caches that hold them (an index of the families each holds
// is made once, on loading, while the configuration is read); directories without one
// are scanned in memory only when those families are not found in the cached ones; the whole
// set is read only when none of them is installed. fontconfig, left to build the set itself
// (FcConfigBuildFonts), writes a cache for every directory without a valid one, into the first
// cache directory it may write (for root the system's), and the program writes nothing.
//
// What is kept is copied out of the caches, which are unmapped again before a lookup returns:
// a cache rewritten or cut short under us (another program rebuilding them) cannot fault us.
class SystemFonts {
 public:
  // Reads the system's configuration only (never the user's: the labels keep the sizes the
  // system's fonts give them), after checking every file of it. Throws std::runtime_error when
  // it cannot be loaded.
  SystemFonts();
  ~SystemFonts();
  SystemFonts(const SystemFonts&) = delete;
  SystemFonts& operator=(const SystemFonts&) = delete;

  // Empty when no font will do.
  std::optional<FontChoice> Find(const std::string& name, bool bold, bool italic);

 private:
  struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  };
  using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;
  struct SetCloser {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
  };
  using SetPtr = std::unique_ptr<FcFontSet, SetCloser>;
  struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
  };

  struct Directory {
    std::string path;
    bool cached = false;                  // had a valid cache when indexed
    std::vector<std::uint64_t> families;  // the cache's, folded and hashed, sorted
  };
  // The directories fontconfig would read, from `dirs` down, as `selection` accepts them (all,
  // when null).
  static std::vector<Directory> IndexOf(const std::vector<std::string>& dirs,
                                        const FontCaches& caches, const FontSelection* selection);
  // The index of the directories and caches the main file names, made from them alone, with the
  // configuration of those and its look at the caches.
  struct Ahead {
    std::unique_ptr<FcConfig, ConfigCloser> config;
    std::unique_ptr<FontCaches> caches;
    std::vector<std::string> dirs, cacheDirs;
    std::vector<Directory> directories;
  };
  static std::optional<Ahead> IndexAhead(const std::string& mainFile);
  // `dir`'s families, and its subdirectories onto `pending`, read from its cache in place where
  // that gives fontconfig's own answer; false, with nothing changed, otherwise.
  static bool ReadInPlace(const FontCaches& caches, Directory& dir,
                          std::deque<std::string>& pending);
  // The directory's cache, where it has a valid one that is safe to open; null otherwise.
  static FcCache* LoadCache(const FontCaches& caches, const std::string& dir);
  // The fonts of `families` (all, when empty), in fontconfig's order of directories.
  SetPtr Collect(const std::vector<std::string>& families, bool scanUncached) const;
  PatternPtr Best(FcFontSet& fonts, FcPattern& request) const;

  std::unique_ptr<FcConfig, ConfigCloser> config_;
  std::unique_ptr<FcConfig, ConfigCloser> places_;  // the ahead index's, where it was kept
  std::unique_ptr<FontCaches> caches_;              // of places_ where kept, else of config_
  FontSelection selection_;
  std::vector<Directory> directories_;  // with their subdirectories, in fontconfig's order
  struct Candidates {
    SetPtr cached;  // from the cached directories only
    SetPtr all;     // from every directory, once the cached ones did not have them
  };
  std::map<std::vector<std::string>, Candidates> byFamilies_;  // by the strong families
  SetPtr everything_;
};

}  // namespace fw
