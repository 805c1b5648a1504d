#include "platform/linux/text/CacheListing.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fw {
namespace {

// fontconfig's structures in a cache (64-bit, naturally aligned), as far as they are read.
struct PatternHead {
  std::int32_t num, size;
  std::int64_t elts;  // from the pattern
  std::int32_t ref;
};
struct Element {
  std::int32_t object;
  std::int64_t values;  // encoded, from the element
};
struct ValueNode {
  std::int64_t next;  // encoded, from the node
  std::int32_t type;
  std::int64_t string;  // encoded, from the value (the type), where it is one
};
constexpr std::int64_t kOffset = 8;
constexpr std::int64_t kFontSet = 16;  // int nfont, sfont; fonts
constexpr std::int64_t kPattern = 24;
constexpr std::int64_t kElement = 16;
static_assert(sizeof(PatternHead) == kPattern && sizeof(Element) == kElement);
constexpr std::int64_t kValueList = 32;   // and an int binding after the value
constexpr std::int64_t kValueOffset = 8;  // of the value in a list node
static_assert(sizeof(ValueNode) == kValueList - 8 && offsetof(ValueNode, type) == kValueOffset);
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
    const auto font = file_.Get<PatternHead>(pattern);
    if (!font || font->num < 0 || font->elts < 0 || font->elts > size_ - pattern ||
        font->num > (size_ - pattern - font->elts) / kElement || font->ref != kConstantRef)
      return false;
    // fontconfig finds an object by a binary search: the elements are sorted by it.
    std::int32_t previous = -1;
    for (std::int32_t j = 0; j < font->num; ++j) {
      const std::int64_t at = pattern + font->elts + j * kElement;
      const auto element = file_.Get<Element>(at);
      if (!element || element->object <= previous) return false;
      previous = element->object;
      if (!Values(at, element->values, pattern + font->elts, element->object == kFamilyObject))
        return false;
    }
    return true;
  }

  // A value list: each node after the one before it (and after the elements), so it ends.
  bool Values(std::int64_t element, std::int64_t stored, std::int64_t elements, bool family) {
    const auto first = Encoded(stored);
    std::optional<std::int64_t> node = first ? At(element, *first) : std::nullopt;
    for (std::int64_t last = elements;;) {
      if (!node || *node < last || *node > size_ - kValueList) return false;
      const auto value = file_.Get<ValueNode>(*node);
      if (!value || (family && !Family(*node, *value))) return false;
      if (value->next == 0) return true;
      const auto step = Encoded(value->next);
      last = *node + 1;
      node = step ? At(*node, *step) : std::nullopt;
    }
  }

  bool Family(std::int64_t node, const ValueNode& value) {
    if (value.type != kTypeString) return false;
    const auto offset = Encoded(value.string);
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
