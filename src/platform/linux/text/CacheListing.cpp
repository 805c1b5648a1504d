#include "platform/linux/text/CacheListing.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace fw {
namespace {

// The sizes of fontconfig's structures in a cache (64-bit, naturally aligned).
constexpr std::int64_t kOffset = 8;
constexpr std::int64_t kFontSet = 16;      // int nfont, sfont; fonts
constexpr std::int64_t kPattern = 24;      // int num, size; elts_offset; int ref
constexpr std::int64_t kElement = 16;      // int object; values
constexpr std::int64_t kValueList = 32;    // next; { int type; union }; int binding
constexpr std::int64_t kValueOffset = 8;   // of the value in a list node
constexpr std::int64_t kUnionOffset = 16;  // of the union in a list node
constexpr std::int32_t kFamilyObject = 1;
constexpr std::int32_t kTypeString = 3;
constexpr std::int32_t kConstantRef = -1;  // a pattern in a cache is never freed
constexpr std::size_t kChunk = 512;        // of the fonts' offsets, read at once

// fontconfig marks an offset stored where a pointer would be by its low bit.
std::optional<std::int64_t> Encoded(std::int64_t stored) {
  if ((stored & 1) == 0) return std::nullopt;
  return stored & ~std::int64_t{1};
}

// The walk over a cache: each read checked against the file's bounds by the window.
class Reader {
 public:
  Reader(CacheFile& file, const std::function<void(std::string_view)>& family)
      : file_(file), size_(file.Header().size), family_(family) {}

  std::optional<CacheListing> Read() {
    const CacheHeader& head = file_.Header();
    CacheListing listing;
    // fontconfig's own bounds, then ours (the string ends inside the file).
    if (head.dir < 0 || head.dir > size_ - kOffset) return std::nullopt;
    const auto dir = file_.String(head.dir);
    if (!dir) return std::nullopt;
    listing.dir = *dir;
    if (head.dirs < 0 || head.dirs >= size_ || head.dirsCount < 0 ||
        head.dirsCount > (size_ - head.dirs) / kOffset)
      return std::nullopt;
    for (std::int32_t i = 0; i < head.dirsCount; ++i) {
      const auto offset = file_.Get<std::int64_t>(head.dirs + i * kOffset);
      if (!offset || *offset < 0 || *offset > size_ - head.dirs - kOffset) return std::nullopt;
      const auto subdir = file_.String(head.dirs + *offset);
      if (!subdir) return std::nullopt;
      listing.subdirs.emplace_back(*subdir);
    }
    if (head.set < 0 || head.set > size_ - kFontSet || !Fonts(head.set)) return std::nullopt;
    return listing;
  }

 private:
  bool Fonts(std::int64_t set) {
    const auto nfont = file_.Get<std::int32_t>(set);
    const auto stored = file_.Get<std::int64_t>(set + 8);
    if (!nfont || !stored || *nfont < 0 || *nfont > (size_ - set) / kPattern) return false;
    const auto fonts = Encoded(*stored);
    if (!fonts) return false;
    // The array's entries, like the array, are offsets from the font set. They are taken a
    // chunk at a time: the fonts are far from the array, and the window goes on with them.
    const auto array = At(set, *fonts);
    std::array<std::int64_t, kChunk> chunk{};
    for (std::int32_t i = 0; i < *nfont; ++i) {
      const auto k = static_cast<std::size_t>(i) % kChunk;
      if (k == 0) {
        const std::size_t count =
            std::min<std::size_t>(kChunk, static_cast<std::size_t>(*nfont - i));
        const unsigned char* bytes =
            array ? file_.Bytes(*array + i * kOffset, count * sizeof chunk[0]) : nullptr;
        if (!bytes) return false;
        std::memcpy(chunk.data(), bytes, count * sizeof chunk[0]);
      }
      const auto offset = Encoded(chunk[k]);
      const auto pattern = offset ? At(set, *offset) : std::nullopt;
      if (!pattern || !Pattern(*pattern)) return false;
    }
    return true;
  }

  bool Pattern(std::int64_t pattern) {
    const auto num = file_.Get<std::int32_t>(pattern);
    const auto elts = file_.Get<std::int64_t>(pattern + 8);
    const auto ref = file_.Get<std::int32_t>(pattern + 16);
    if (!num || !elts || !ref || *num < 0 || *elts < 0 || *elts > size_ - pattern ||
        *num > (size_ - pattern - *elts) / kElement || *ref != kConstantRef)
      return false;
    // fontconfig finds an object by a binary search: the elements are sorted by it.
    std::int32_t previous = -1;
    for (std::int32_t j = 0; j < *num; ++j) {
      const std::int64_t element = pattern + *elts + j * kElement;
      const auto object = file_.Get<std::int32_t>(element);
      const auto values = file_.Get<std::int64_t>(element + 8);
      if (!object || !values || *object <= previous) return false;
      previous = *object;
      if (!Values(element, *values, pattern + *elts, *object == kFamilyObject)) return false;
    }
    return true;
  }

  // A value list: each node after the one before it (and after the elements), so it ends.
  bool Values(std::int64_t element, std::int64_t stored, std::int64_t elements, bool family) {
    const auto first = Encoded(stored);
    std::optional<std::int64_t> node = first ? At(element, *first) : std::nullopt;
    for (std::int64_t last = elements;;) {
      if (!node || *node < last || *node > size_ - kValueList) return false;
      const auto next = file_.Get<std::int64_t>(*node);
      if (!next || (family && !Family(*node))) return false;
      if (*next == 0) return true;
      const auto step = Encoded(*next);
      last = *node + 1;
      node = step ? At(*node, *step) : std::nullopt;
    }
  }

  bool Family(std::int64_t node) {
    const auto type = file_.Get<std::int32_t>(node + kValueOffset);
    const auto stored = file_.Get<std::int64_t>(node + kUnionOffset);
    if (!type || *type != kTypeString || !stored) return false;
    const auto offset = Encoded(*stored);
    if (!offset) return false;
    const auto at = At(node + kValueOffset, *offset);
    const auto name = at ? file_.String(*at) : std::nullopt;
    if (!name) return false;
    family_(*name);
    return true;
  }

  // `base + offset` (`base` inside the file) where it is inside the file too: never an overflow.
  std::optional<std::int64_t> At(std::int64_t base, std::int64_t offset) const {
    if (offset > size_ - base || offset < -base) return std::nullopt;
    return base + offset;
  }

  CacheFile& file_;
  const std::int64_t size_;
  const std::function<void(std::string_view)>& family_;
};

// Linux's FAT file systems: fontconfig checks a directory there by a sum of its entries instead.
constexpr long kMsdosMagic = 0x4d44;

}  // namespace

std::optional<CacheListing> ReadCacheListing(CacheFile& file,
                                             const std::function<void(std::string_view)>& family) {
  return Reader(file, family).Read();
}

bool MadeFor(const CacheHeader& header, const std::string& dir) {
  struct stat info {};
  struct statfs system {};
  if (stat(dir.c_str(), &info) != 0 || statfs(dir.c_str(), &system) != 0 ||
      system.f_type == kMsdosMagic)
    return false;
  return info.st_mtime == 0 || (header.checksum == static_cast<std::int32_t>(info.st_mtime) &&
                                header.checksumNano == info.st_mtim.tv_nsec);
}

}  // namespace fw
