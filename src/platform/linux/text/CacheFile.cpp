#include "platform/linux/text/CacheFile.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <utility>

#include "platform/linux/files/ReadableFile.h"

namespace fw {
namespace {

constexpr std::uint32_t kMagic = 0xFC02FC04;  // a cache made to be mapped
constexpr std::int32_t kVersion = 8;
// Where the fields of the head are: natural alignment, 64-bit offsets.
constexpr std::size_t kHeadSize = 64;

constexpr std::int64_t kBehind = 4096;

constexpr bool kLe64 = sizeof(void*) == 8 && std::endian::native == std::endian::little;

}  // namespace

CacheFile::CacheFile(Descriptor file, std::int64_t size) : file_(std::move(file)) {
  header_.size = size;
}

std::optional<CacheFile> CacheFile::Open(const std::string& path, std::uintmax_t maxBytes) {
  if (!kLe64) return std::nullopt;
  CheckedFile checked = OpenChecked(path, maxBytes);
  if (checked.fault || checked.size < kHeadSize) return std::nullopt;
  CacheFile cache(std::move(checked.file), static_cast<std::int64_t>(checked.size));
  // The head alone: most files are opened only to see whose they are.
  cache.window_.bytes.resize(kHeadSize);
  if (!cache.Fill(cache.window_, 0)) return std::nullopt;
  const auto magic = cache.Get<std::uint32_t>(0);
  const auto version = cache.Get<std::int32_t>(4);
  const auto size = cache.Get<std::int64_t>(8);
  if (!magic || *magic != kMagic || !version || *version != kVersion || !size ||
      *size != cache.header_.size)
    return std::nullopt;
  CacheHeader& head = cache.header_;
  head.dir = *cache.Get<std::int64_t>(16);
  head.dirs = *cache.Get<std::int64_t>(24);
  head.dirsCount = *cache.Get<std::int32_t>(32);
  head.set = *cache.Get<std::int64_t>(40);
  head.checksum = *cache.Get<std::int32_t>(48);
  head.checksumNano = *cache.Get<std::int64_t>(56);
  return cache;
}

bool CacheFile::Fill(Window& window, std::int64_t offset) {
  const auto wanted = static_cast<std::size_t>(
      std::min(static_cast<std::int64_t>(window.bytes.size()), header_.size - offset));
  std::size_t have = 0;
  while (have < wanted) {
    const ssize_t got = pread(file_.Get(), window.bytes.data() + have, wanted - have,
                              static_cast<off_t>(offset) + static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // cut short since it was opened
    have += static_cast<std::size_t>(got);
  }
  window.start = offset;
  window.filled = have;
  return have == wanted;
}

const unsigned char* CacheFile::Read(std::int64_t offset, std::size_t length) {
  const auto size = static_cast<std::int64_t>(length);
  if (offset < 0 || length > kWindow || offset > header_.size - size) return nullptr;
  window_.bytes.resize(kWindow);
  // A little of what is before too: a font's elements come before their values, and the walk
  // goes back to the next element after each value list.
  const auto behind = std::min<std::int64_t>(kBehind, static_cast<std::int64_t>(kWindow - length));
  if (!Fill(window_, std::max<std::int64_t>(0, offset - behind)) || !window_.Holds(offset, length))
    return nullptr;
  return window_.bytes.data() + (offset - window_.start);
}

std::optional<std::string_view> CacheFile::NameIn(const Window& window, std::int64_t offset) {
  if (!window.Holds(offset, 1)) return std::nullopt;
  const auto* begin = reinterpret_cast<const char*>(window.bytes.data() + (offset - window.start));
  const auto* end = reinterpret_cast<const char*>(window.bytes.data() + window.filled);
  const auto* nul = std::find(begin, std::min(end, begin + kLongestName + 1), '\0');
  if (nul == end || nul == begin + kLongestName + 1) return std::nullopt;
  return std::string_view(begin, static_cast<std::size_t>(nul - begin));
}

std::optional<std::string_view> CacheFile::String(std::int64_t offset) {
  if (offset < 0 || offset >= header_.size) return std::nullopt;
  // Most are beside the font that names them; a name shared with an earlier font is far back.
  if (auto name = NameIn(window_, offset)) return name;
  if (auto name = NameIn(names_, offset)) return name;
  names_.bytes.resize(kLongestName + 1);
  if (names_.start == offset && names_.filled > 0) return std::nullopt;  // had it whole
  Fill(names_, offset);
  return NameIn(names_, offset);
}

}  // namespace fw
