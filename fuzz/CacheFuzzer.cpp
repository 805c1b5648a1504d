// libFuzzer target: a font directory's cache read as the font index reads it in place, from a
// real file. The head's size is made the input's own, so that what a mutation cuts or adds is
// met by the walk rather than by that first check. Every input must be read or refused; a fault,
// a hang or a leak is reported.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "InputFile.h"
#include "platform/linux/text/CacheFile.h"
#include "platform/linux/text/CacheListing.h"

namespace {

// The head's size made the input's own (a shorter input keeps its bytes).
std::vector<std::uint8_t> WithOwnSize(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size >= 16) {
    const auto own = static_cast<std::int64_t>(size);
    std::memcpy(bytes.data() + 8, &own, sizeof own);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile file("cache");
  const std::vector<std::uint8_t> bytes = WithOwnSize(data, size);
  std::optional<fw::CacheFile> cache =
      fw::CacheFile::Open(file.Write(bytes.data(), bytes.size()), 1 << 20);
  if (!cache) return 0;
  std::size_t names = 0;
  fw::ReadCacheListing(*cache, [&](std::string_view family) { names += family.size(); });
  return 0;
}
