#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/linux/files/ReadableFile.h"
#include "sound/SoundFile.h"

namespace fw {
namespace {

std::string Reason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    default:
      std::string text = std::strerror(error);
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
      return text;
  }
}

std::string Why(const FileFault& fault) {
  switch (fault.kind) {
    case FileFault::Kind::kMissing:
    case FileFault::Kind::kError:
      return Reason(fault.error);
    case FileFault::Kind::kDirectory:
      return "it is a directory";
    default:
      return "it is not a regular file";
  }
}

}  // namespace

// Looked at before it is opened: a named pipe or a socket is never opened at all (opening a pipe
// would let a writer waiting on it go on). Opened without blocking all the same, in case a pipe
// has taken the file's place since, and looked at again.
SoundFile::SoundFile(const std::string& path) : path_(path) {
  CheckedFile checked = OpenChecked(path, std::numeric_limits<std::uintmax_t>::max());
  if (checked.fault) throw CannotOpen(path, Why(*checked.fault));
  handle_ = checked.file.Release();
  size_ = static_cast<std::uint64_t>(checked.size);
}

SoundFile::~SoundFile() { close(static_cast<int>(handle_)); }

std::size_t SoundFile::ReadInto(std::uint64_t offset, void* into, std::size_t count) const {
  auto* bytes = static_cast<std::uint8_t*>(into);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(static_cast<int>(handle_), bytes + got, count - got,
                            static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(Reason(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace fw
