#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/files/Descriptor.h"

namespace fw {

// The head of a fontconfig cache file, as fontconfig writes it on a 64-bit little-endian machine
// (the "le64" of the file's name); the offsets are from the start of the file.
struct CacheHeader {
  std::int64_t size = 0;  // of the whole file
  std::int64_t dir = 0;   // the directory's name
  std::int64_t dirs = 0;  // its subdirectories' names' offsets
  std::int32_t dirsCount = 0;
  std::int64_t set = 0;           // the font set
  std::int32_t checksum = 0;      // the directory's st_mtime when the cache was made
  std::int64_t checksumNano = 0;  // and its nanoseconds
};

// A cache file read through a small window, reused (and a smaller one for the names, which are
// often shared with fonts far back): never mapped, so that looking through a large cache leaves
// nothing of it resident in the process. A file cut short under us reads short, which is a fault
// like any other; nothing is ever read outside the file.
class CacheFile {
 public:
  static constexpr std::size_t kWindow = std::size_t{64} << 10;
  // No name is this long: not a directory's (PATH_MAX), not a family's.
  static constexpr std::size_t kLongestName = 4095;

  // The file at `path`, when it is a regular file of at most `maxBytes` (never a FIFO or a
  // device) and its head is of the one format read here: fontconfig's magic, version 8 and the
  // file's own size. Empty otherwise, and always on a machine whose caches are not "le64".
  static std::optional<CacheFile> Open(const std::string& path, std::uintmax_t maxBytes);

  const CacheHeader& Header() const { return header_; }

  // The `length` bytes at `offset`, valid until the next read; null when they are not all in
  // the file, or cannot be read.
  const unsigned char* Bytes(std::int64_t offset, std::size_t length) {
    // Inline where it is in the window already: the walk asks for every field of every font.
    if (window_.Holds(offset, length)) return window_.bytes.data() + (offset - window_.start);
    return Read(offset, length);
  }
  // The NUL-terminated string at `offset`, of at most kLongestName bytes; valid until the next
  // string is read.
  std::optional<std::string_view> String(std::int64_t offset);
  template <class T>
  std::optional<T> Get(std::int64_t offset) {
    const unsigned char* bytes = Bytes(offset, sizeof(T));
    if (!bytes) return std::nullopt;
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  struct Window {
    std::vector<unsigned char> bytes;
    std::int64_t start = 0;  // in the file
    std::size_t filled = 0;  // bytes read into it
    bool Holds(std::int64_t offset, std::size_t length) const {
      return offset >= start && length <= filled &&
             offset - start <= static_cast<std::int64_t>(filled - length);
    }
  };
  CacheFile(Descriptor file, std::int64_t size);
  const unsigned char* Read(std::int64_t offset, std::size_t length);
  // Reads up to its size of the bytes at `offset` (fewer at the file's end) into `window`: false
  // when fewer could be read.
  bool Fill(Window& window, std::int64_t offset);
  static std::optional<std::string_view> NameIn(const Window& window, std::int64_t offset);

  Descriptor file_;
  CacheHeader header_;
  Window window_, names_;
};

}  // namespace fw
