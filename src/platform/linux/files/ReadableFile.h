#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/files/Descriptor.h"

namespace fw {

// Why a file is not one to read: a FIFO blocks an open or a read for good, a device or a file
// that keeps growing is read for ever, a huge file fills memory.
struct FileFault {
  enum class Kind { kMissing, kFifo, kDevice, kDirectory, kSocket, kOther, kTooLarge, kError };
  Kind kind;
  std::uintmax_t size = 0;  // kTooLarge: as far as it was seen
  int error = 0;            // kMissing, kError: errno
};

// "a FIFO", "a device", "a directory", "a socket" or "not a regular file": what a file of a kind
// of the stat-ed ones is.
const char* Describe(FileFault::Kind kind);

// The fault of the file at `path`, by its name only: nothing is opened to find out.
std::optional<FileFault> CheckFile(const std::string& path, std::uintmax_t maxBytes);

// `path` open to read, checked before (a FIFO or a device is never opened) and again on what was
// opened (the name may be swapped in between): a regular file of at most `maxBytes`. Opened so
// that it cannot block, nor become the controlling terminal.
struct CheckedFile {
  Descriptor file;
  std::uintmax_t size = 0;         // as opened
  std::optional<FileFault> fault;  // set: nothing is open
};
CheckedFile OpenChecked(const std::string& path, std::uintmax_t maxBytes);

// All the bytes of the file at `path`, checked as OpenChecked does and read within `maxBytes`
// (a file that grows past it while read is kTooLarge); on a fault, nothing but the fault.
struct FileBytes {
  std::string bytes;
  std::optional<FileFault> fault;
};
FileBytes ReadChecked(const std::string& path, std::uintmax_t maxBytes);

}  // namespace fw
