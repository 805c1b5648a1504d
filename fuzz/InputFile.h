#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The input's file, one per fuzzing process, removed at exit: the readers under test read real
// files, as the program does.
class InputFile {
 public:
  // In /tmp, named after `what` the fuzzer reads.
  explicit InputFile(const std::string& what) {
    std::string name = "/tmp/fw-fuzz-" + what + "-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~InputFile() { std::remove(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Write(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file) {
      std::fwrite(data, 1, size, file);
      std::fclose(file);
    }
    return path_;
  }

 private:
  std::string path_;
};
