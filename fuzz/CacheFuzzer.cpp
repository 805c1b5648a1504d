// libFuzzer target: a font directory's cache read as the font index reads it in place, from a
// real file. The head's size is made the input's own, so that what a mutation cuts or adds is
// met by the walk rather than by that first check. Every input must be read or refused; a fault,
// a hang or a leak is reported.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/text/CacheFile.h"
#include "platform/linux/text/CacheListing.h"

namespace {

// The input's file, one per fuzzing process, removed at exit.
class InputFile {
 public:
  InputFile() {
    char name[] = "/tmp/fw-fuzz-cache-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~InputFile() { std::remove(path_.c_str()); }

  const std::string& Write(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size >= 16) {
      const auto own = static_cast<std::int64_t>(size);
      std::memcpy(bytes.data() + 8, &own, sizeof own);
    }
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    return path_;
  }

 private:
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile file;
  std::optional<fw::CacheFile> cache = fw::CacheFile::Open(file.Write(data, size), 1 << 20);
  if (!cache) return 0;
  std::size_t names = 0;
  fw::ReadCacheListing(*cache, [&](std::string_view family) { names += family.size(); });
  return 0;
}
