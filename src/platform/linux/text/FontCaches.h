#pragma once

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// fontconfig opens a directory's cache by a name of its own making (a hash of the directory) in
// every cache directory, and where none is there, the directory's ".uuid" for another name; it
// opens them to block, so that a FIFO in their place stops the font thread for good, and reads a
// huge one whole where it does not map it. These are looked at before fontconfig opens any.
class FontCaches {
 public:
  // Looks at the cache files in `config`'s cache directories: a directory that holds one that is
  // not a regular file of a sane size is left out.
  explicit FontCaches(FcConfig& config);
  ~FontCaches();
  FontCaches(const FontCaches&) = delete;
  FontCaches& operator=(const FontCaches&) = delete;

  // The configuration to load caches through: `config` itself when no cache directory was left
  // out, else one of the others only.
  FcConfig& Loader() const { return own_ ? *own_ : config_; }
  // Whether fontconfig may look for `dir`'s cache: its ".uuid", where there is one, is a
  // regular file.
  bool MayLoad(const std::string& dir) const;
  // The one cache file that may be read in place, without fontconfig, for `dir`; empty where
  // fontconfig is to load it (see the definition).
  std::optional<std::string> SoleCacheOf(const std::string& dir) const;

  // Debian's largest cache is some 3 MiB (all of Noto's fonts in one directory).
  static constexpr std::uintmax_t kMaxCacheSize = std::uintmax_t{64} << 20;

 private:
  struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
  };
  FcConfig& config_;
  std::string sysroot_;
  std::unique_ptr<FcConfig, ConfigCloser> own_;
  std::map<std::string, std::vector<std::string>> byDir_;  // the caches of our format, by dir
  bool unknown_ = false;  // a file of our format's name that could not be read as one
};

}  // namespace fw
