// libFuzzer target: a sound file opened the way the program opens its cues, through
// DesktopMediaSystem::Open on a real file, with no output to play on, then read as its first cue
// reads it. Every input must open and read, or fail with an EMCIDeviceError; anything else
// escapes and is reported as a crash.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sound/DesktopMediaSystem.h"
#include "sound/WaveFile.h"
#include "toolkit/EMCIDeviceError.h"

namespace {

// The input's file, one per fuzzing process, removed at exit.
class InputFile {
 public:
  InputFile() {
    char name[] = "/tmp/fw-fuzz-wave-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~InputFile() { std::remove(path_.c_str()); }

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile file;
  static fw::DesktopMediaSystem media([] { return nullptr; }, std::chrono::milliseconds(0));
  try {
    const std::string& path = file.Write(data, size);
    media.Open(path);
    fw::ReadWave(path);
  } catch (const fw::EMCIDeviceError&) {
  }
  return 0;
}
