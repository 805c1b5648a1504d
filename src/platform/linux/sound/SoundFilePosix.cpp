#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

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

std::string WhatItIs(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? "it is a directory" : "it is not a regular file";
}

}  // namespace

// Looked at before it is opened: a named pipe or a socket is never opened at all (opening a pipe
// would let a writer waiting on it go on). Opened without blocking all the same, in case a pipe
// has taken the file's place since; closed again before any refusal, since no destructor runs
// for a constructor that throws.
SoundFile::SoundFile(const std::string& path) : path_(path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw CannotOpen(path, Reason(errno));
  if (!S_ISREG(status.st_mode)) throw CannotOpen(path, WhatItIs(status));
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw CannotOpen(path, Reason(errno));
  const bool known = fstat(fd, &status) == 0;
  const int error = errno;
  if (!known || !S_ISREG(status.st_mode)) {
    close(fd);
    throw CannotOpen(path, known ? WhatItIs(status) : Reason(error));
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(status.st_size);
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
