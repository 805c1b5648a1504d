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
// Most names are shorter than this: the directories' (PATH_MAX) and the families'.
constexpr std::size_t kName = 4096;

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
  if (!cache.Fill(0, kHeadSize)) return std::nullopt;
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

bool CacheFile::Fill(std::int64_t offset, std::size_t most) {
  if (window_.empty()) window_.resize(kWindow);
  const auto wanted = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(most), header_.size - offset));
  std::size_t have = 0;
  while (have < wanted) {
    const ssize_t got = pread(file_.Get(), window_.data() + have, wanted - have,
                              static_cast<off_t>(offset) + static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // cut short since it was opened
    have += static_cast<std::size_t>(got);
  }
  start_ = offset;
  filled_ = have;
  return have == wanted;
}

const unsigned char* CacheFile::Bytes(std::int64_t offset, std::size_t length) {
  const auto size = static_cast<std::int64_t>(length);
  if (offset < 0 || length > kWindow || offset > header_.size - size) return nullptr;
  const bool inside =
      offset >= start_ && offset + size <= start_ + static_cast<std::int64_t>(filled_);
  if (!inside && (!Fill(offset, kWindow) || filled_ < length)) return nullptr;
  return window_.data() + (offset - start_);
}

std::optional<std::string_view> CacheFile::String(std::int64_t offset) {
  if (offset < 0 || offset >= header_.size) return std::nullopt;
  // A name is short: a window's worth is read only where one does not do.
  const bool inside = offset >= start_ && offset < start_ + static_cast<std::int64_t>(filled_);
  if (!inside && !Fill(offset, kName)) return std::nullopt;
  auto find = [&]() -> std::optional<std::string_view> {
    const auto* begin = reinterpret_cast<const char*>(window_.data() + (offset - start_));
    const auto* end = reinterpret_cast<const char*>(window_.data() + filled_);
    const auto* nul = std::find(begin, end, '\0');
    if (nul == end) return std::nullopt;
    return std::string_view(begin, static_cast<std::size_t>(nul - begin));
  };
  if (auto found = find()) return found;
  // It may go on past the window's end: read again from where it starts.
  const bool whole =
      offset == start_ &&
      (filled_ == kWindow || start_ + static_cast<std::int64_t>(filled_) == header_.size);
  if (whole || !Fill(offset, kWindow)) return std::nullopt;
  return find();
}

}  // namespace fw
