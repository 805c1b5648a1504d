#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/text/CacheFile.h"

namespace fw {

// What the font index takes from a directory's cache: the directory it is of and its
// subdirectories, in the cache's order.
struct CacheListing {
  std::string dir;
  std::vector<std::string> subdirs;
};

// Reads `file` the way fontconfig checks a cache before it uses one, every offset of every
// font's every value list included, and hands `family` each family name of each font in order
// (valid only during the call). Empty ("don't know") when anything is not exactly as fontconfig
// writes it: an offset out of the file or pointing back, a list that does not end, a string
// without its end, a family that is not a string. What `family` was handed is then to be dropped.
std::optional<CacheListing> ReadCacheListing(CacheFile& file,
                                             const std::function<void(std::string_view)>& family);

// Whether fontconfig would take a cache with `header` as `dir`'s own as the directory is now:
// made at the directory's time (its st_mtime, to the nanosecond), or the directory's time is 0.
// False also where fontconfig would weigh something else (a file system whose times it does not
// trust) or `dir` cannot be looked at.
bool MadeFor(const CacheHeader& header, const std::string& dir);

}  // namespace fw
