/*
 * Opens and reads regular files up to a size limit, and reports anything else as a FileFault
 * instead of bytes or a descriptor. ReadChecked builds on OpenChecked, which calls CheckFile
 * before opening and tests the open descriptor again. A fault carries the size for a file too
 * large, and errno for a failed call.
 */
#include "platform/linux/files/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace fw {
namespace {

std::optional<FileFault> Fault(const struct stat& status, std::uintmax_t maxBytes) {
  using Kind = FileFault::Kind;
  if (S_ISREG(status.st_mode)) {
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size <= maxBytes) return std::nullopt;
    return FileFault{Kind::kTooLarge, size, 0};
  }
  const Kind kind = S_ISFIFO(status.st_mode)                             ? Kind::kFifo
                    : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? Kind::kDevice
                    : S_ISDIR(status.st_mode)                            ? Kind::kDirectory
                    : S_ISSOCK(status.st_mode)                           ? Kind::kSocket
                                                                         : Kind::kOther;
  return FileFault{kind, 0, 0};
}

// errno is read here, so this must come straight after the failed call.
FileFault Error(FileFault::Kind kind) { return FileFault{kind, 0, errno}; }

}  // namespace

const char* Describe(FileFault::Kind kind) {
  switch (kind) {
    case FileFault::Kind::kFifo:
      return "a FIFO";
    case FileFault::Kind::kDevice:
      return "a device";
    case FileFault::Kind::kDirectory:
      return "a directory";
    case FileFault::Kind::kSocket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

std::optional<FileFault> CheckFile(const std::string& path, std::uintmax_t maxBytes) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return Error(FileFault::Kind::kMissing);
  return Fault(status, maxBytes);
}

CheckedFile OpenChecked(const std::string& path, std::uintmax_t maxBytes) {
  CheckedFile checked;
  // Looking before opening keeps a FIFO or device from being opened just to be refused, since
  // opening one can block or have effects.
  checked.fault = CheckFile(path, maxBytes);
  if (checked.fault) return checked;
  // Should the path turn into a FIFO after the check, O_NONBLOCK keeps open from waiting for a
  // writer.
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (file.Get() < 0 || fstat(file.Get(), &status) != 0) {
    checked.fault = Error(file.Get() < 0 && errno == ENOENT ? FileFault::Kind::kMissing
                                                            : FileFault::Kind::kError);
    return checked;
  }
  // The descriptor is judged again, as the path may name another file by now.
  checked.fault = Fault(status, maxBytes);
  if (checked.fault) return checked;
  checked.file = std::move(file);
  checked.size = static_cast<std::uintmax_t>(status.st_size);
  return checked;
}

FileBytes ReadChecked(const std::string& path, std::uintmax_t maxBytes) {
  FileBytes result;
  CheckedFile checked = OpenChecked(path, maxBytes);
  if (checked.fault) {
    result.fault = checked.fault;
    return result;
  }
  // Room for one byte more than it holds, to see it grow; never more than the bound.
  std::string& bytes = result.bytes;
  bytes.resize(static_cast<std::size_t>(checked.size) + 1);
  std::size_t have = 0;
  for (;;) {
    const ssize_t n = read(checked.file.Get(), bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A failed read gives no partial bytes.
      result = FileBytes{{}, Error(FileFault::Kind::kError)};
      return result;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have > maxBytes) {
      result = FileBytes{{}, FileFault{FileFault::Kind::kTooLarge, have, 0}};
      return result;
    }
    // Full means the file has grown since fstat. With a limit of 100 and a size of 60, the buffer
    // goes from 61 to 101 bytes, just enough to see a byte past the limit.
    if (have == bytes.size())
      bytes.resize(std::min<std::uintmax_t>(bytes.size() * 2, maxBytes + 1));
  }
  bytes.resize(have);
  return result;
}

}  // namespace fw
