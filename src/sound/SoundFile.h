#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/WaveFile.h"

namespace fw {

// A sound file, opened for reading; what it is not (missing, unreadable, a directory, a device),
// said as the reason it cannot be opened. One implementation per operating system.
class SoundFile {
 public:
  explicit SoundFile(const std::string& path);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  std::uint64_t Size() const { return size_; }

  // Reads `count` bytes at `offset` into `into`; fewer only where the file ends. Returns how many.
  std::size_t ReadInto(std::uint64_t offset, void* into, std::size_t count) const;

  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(ReadInto(offset, bytes.data(), count));
    return bytes;
  }

  [[noreturn]] void Fail(const std::string& reason) const { throw CannotOpen(path_, reason); }

 private:
  const std::string path_;
  std::intptr_t handle_ = -1;  // the system's own: a file descriptor, or a HANDLE
  std::uint64_t size_ = 0;
};

}  // namespace fw
