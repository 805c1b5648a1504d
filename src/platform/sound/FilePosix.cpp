/*
 * Opens a path read-only, accepts only a regular file and reads byte ranges at explicit offsets.
 * Failures of the system calls that open, examine and read it are thrown as CannotOpen, with a
 * reason made from errno.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/sound/File.h"

namespace fw {
namespace {

std::string Reason(int error) {
  switch (error) {
    case ENOENT:
    // Here a parent in the path is not a directory, so the named file cannot exist either.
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

}  // namespace

File::File(const std::string& path) : path_(path) {
  // Without blocking: a named pipe would wait for a writer before we could see what it is.
  handle_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle_ < 0) throw CannotOpen(path, Reason(errno));
  struct stat status {};
  // Asks the open descriptor, not the path, so the answer is about the very file that will be
  // read.
  if (fstat(static_cast<int>(handle_), &status) != 0) Fail(Reason(errno));
  if (S_ISDIR(status.st_mode)) Fail("it is a directory");
  if (!S_ISREG(status.st_mode)) Fail("it is not a regular file");
  size_ = static_cast<std::uint64_t>(status.st_size);
}

File::~File() { close(static_cast<int>(handle_)); }

std::size_t File::ReadInto(std::uint64_t offset, void* into, std::size_t count) const {
  auto* bytes = static_cast<std::uint8_t*>(into);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(static_cast<int>(handle_), bytes + got, count - got,
                            static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(Reason(errno));
    // End of file: the short count goes back to the caller, and Read shrinks its vector to it.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace fw
