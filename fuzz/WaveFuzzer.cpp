// libFuzzer target: a sound file opened the way the program opens its cues, through
// DesktopMediaSystem::Open on a real file, with no output to play on, then read as its first cue
// reads it. Every input must open and read, or fail with an EMCIDeviceError; anything else
// escapes and is reported as a crash.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "InputFile.h"
#include "sound/DesktopMediaSystem.h"
#include "sound/WaveFile.h"
#include "toolkit/EMCIDeviceError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile file("wave");
  static fw::DesktopMediaSystem media([] { return nullptr; }, std::chrono::milliseconds(0));
  try {
    const std::string& path = file.Write(data, size);
    media.Open(path);
    fw::ReadWave(path);
  } catch (const fw::EMCIDeviceError&) {
  }
  return 0;
}
