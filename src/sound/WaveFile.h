#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/DecodedWave.h"
#include "toolkit/EMCIDeviceError.h"

namespace fw {

// The error for a sound file that cannot be opened: it names the file once, then the reason.
EMCIDeviceError CannotOpen(const std::string& path, const std::string& reason);

class SoundFile;

// A PCM WAVE file (integer samples of 8, 16, 24 or 32 bits, mono or stereo, at any rate), opened
// and checked: anything else, any chunk that claims more bytes than the file has, and a sound
// too long for the memory there is, is an EMCIDeviceError that names the file and says what is
// wrong with it in plain words. Its sound is read later, from the file held open, into room set
// aside now: memory the system gives as it is filled.
class WaveFile {
 public:
  explicit WaveFile(const std::string& path);
  ~WaveFile();
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;

  // The sound in the output's format, once: what of it the file still holds. Throws
  // EMCIDeviceError when the file can no longer be read.
  std::vector<std::int16_t> Read();

 private:
  std::unique_ptr<SoundFile> file_;
  PcmFormat format_;
  std::uint64_t position_ = 0;  // of the samples in the file
  std::uint32_t length_ = 0;    // their bytes
  std::vector<std::int16_t> room_;
};

// Opens and reads at once.
DecodedWave ReadWave(const std::string& path);

}  // namespace fw
