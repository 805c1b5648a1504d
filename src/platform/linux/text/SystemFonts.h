#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>

namespace fw {

// The system's font configuration and every font its directories hold, taken from each
// directory's cache where that is valid and scanned in memory where it is not. fontconfig, left
// to build the set itself (FcConfigBuildFonts), writes a cache for every directory without a
// valid one, into the first cache directory it may write (for root the system's), and the
// program writes nothing.
class SystemFonts {
 public:
  struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  };
  using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;

  // Reads the system's configuration only (never the user's: the labels keep the sizes the
  // system's fonts give them). Throws std::runtime_error when it cannot be loaded.
  SystemFonts();
  ~SystemFonts();
  SystemFonts(const SystemFonts&) = delete;
  SystemFonts& operator=(const SystemFonts&) = delete;

  // The configuration's substitutions applied to `pattern`, then the best of the fonts for it;
  // null when there is none.
  PatternPtr Match(FcPattern& pattern) const;

 private:
  void AddDirectories();
  void AddFont(FcPattern* font);

  struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
  };
  struct SetCloser {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
  };
  std::unique_ptr<FcConfig, ConfigCloser> config_;
  std::unique_ptr<FcFontSet, SetCloser> fonts_;
};

}  // namespace fw
