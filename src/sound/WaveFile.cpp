#include "sound/WaveFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "sound/SoundFile.h"

namespace fw {
namespace {

// What a cue may cost. Our own cues play for about two seconds, some 0.4 MB each once decoded.
// Three minutes in the output's format is 32 MB, eighty times that; 64 MB of samples in the file
// holds three minutes of 16-bit stereo at 88.2 kHz. Anything beyond is surely not a cue, and
// would cost memory and minutes before the first window.
constexpr std::uint64_t kMostSeconds = 180;
constexpr std::uint64_t kMostDataBytes = std::uint64_t{64} << 20;
// A sound file has a handful of chunks; a file of zeros after its header reads as endless empty
// ones, each a read of its own.
constexpr int kMostChunks = 1000;
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The GUID of PCM samples in an extensible format, after its first two bytes (the format tag).
constexpr std::array<std::uint8_t, 14> kPcmGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint32_t Little(const std::uint8_t* bytes, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

std::string_view FourCc(const std::uint8_t* bytes) {
  return {reinterpret_cast<const char*>(bytes), 4};
}

// The "fmt " chunk's body, checked to be one we play.
PcmFormat ParseFormat(const SoundFile& file, const std::vector<std::uint8_t>& body) {
  if (body.size() < 16) file.Fail("its format (\"fmt \" chunk) is too short");
  const std::uint16_t tag = static_cast<std::uint16_t>(Little(&body[0], 2));
  bool pcm = tag == kPcm;
  if (tag == kExtensible && body.size() >= 40) {
    pcm = Little(&body[24], 2) == kPcm &&
          std::memcmp(&body[26], kPcmGuidTail.data(), kPcmGuidTail.size()) == 0;
  }
  if (!pcm) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%04X", tag);
    file.Fail(std::string("its sound is encoded (format ") + code + "), not plain PCM");
  }
  PcmFormat format;
  format.channels = static_cast<int>(Little(&body[2], 2));
  const std::uint32_t rate = Little(&body[4], 4);
  format.bits = static_cast<int>(Little(&body[14], 2));
  const std::uint32_t block = Little(&body[12], 2);
  if (format.channels == 0) file.Fail("it has no channels");
  if (format.channels > 2) {
    file.Fail("it has " + std::to_string(format.channels) +
              " channels; only mono and stereo are played");
  }
  if (rate < 1000 || rate > 384000) {
    file.Fail("its sample rate of " + std::to_string(rate) + " Hz is out of range");
  }
  format.rate = static_cast<int>(rate);
  if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32) {
    file.Fail("its samples have " + std::to_string(format.bits) +
              " bits; only 8, 16, 24 and 32 are played");
  }
  if (block != format.FrameBytes()) {
    file.Fail("its frame size of " + std::to_string(block) + " bytes does not fit its format");
  }
  return format;
}

}  // namespace

EMCIDeviceError CannotOpen(const std::string& path, const std::string& reason) {
  return EMCIDeviceError("Cannot open sound file \"" + path + "\": " + reason);
}

namespace {

DecodedWave Decode(const SoundFile& file) {
  const std::uint64_t size = file.Size();
  if (size == 0) file.Fail("the file is empty");
  const std::vector<std::uint8_t> riff = file.Read(0, 12);
  if (riff.size() < 12 || FourCc(&riff[0]) != "RIFF" || FourCc(&riff[8]) != "WAVE") {
    file.Fail("it is not a RIFF WAVE sound file");
  }
  // The RIFF size is often wrong in files that play well: the chunks themselves say what is there.
  std::uint64_t position = 12;
  bool haveFormat = false;
  PcmFormat format;
  for (int chunks = 0;; ++chunks) {
    if (chunks == kMostChunks) {
      file.Fail("it has more than " + std::to_string(kMostChunks) +
                " chunks before its sound data: the file is damaged");
    }
    const std::vector<std::uint8_t> header = file.Read(position, 8);
    if (header.size() < 8) break;
    position += 8;
    const std::string_view id = FourCc(&header[0]);
    const std::uint32_t length = Little(&header[4], 4);
    if (length > size - position) {
      file.Fail("its \"" + std::string(id) + "\" chunk declares " + std::to_string(length) +
                " bytes but the file has only " + std::to_string(size - position) +
                " more: the file is truncated or damaged");
    }
    if (id == "fmt ") {
      // The 40 bytes of the extensible format are all there is to read in it.
      format = ParseFormat(file, file.Read(position, std::min<std::uint32_t>(length, 40)));
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) file.Fail("its sound data comes before its format (\"fmt \" chunk)");
      if (length / format.FrameBytes() > kMostSeconds * format.rate) {
        file.Fail("it plays for longer than " + std::to_string(kMostSeconds / 60) + " minutes");
      }
      if (length > kMostDataBytes) {
        file.Fail("its sound data is " + std::to_string(length >> 20) +
                  " MB; a sound may have at most " + std::to_string(kMostDataBytes >> 20) + " MB");
      }
      if (IsOutputFormat(format)) {
        // Read straight into the samples: no second copy of the sound, in time or in memory.
        DecodedWave wave;
        const std::size_t frames = length / format.FrameBytes();
        wave.samples.resize(frames * kOutputChannels);
        const std::size_t got =
            file.ReadInto(position, wave.samples.data(), frames * format.FrameBytes());
        wave.samples.resize(got / format.FrameBytes() * kOutputChannels);
        return wave;
      }
      return Convert(format, file.Read(position, length));
    }
    position += length + (length & 1);  // chunks are padded to an even size
  }
  file.Fail("it has no sound data (\"data\" chunk)");
}

}  // namespace

DecodedWave ReadWave(const std::string& path) {
  const SoundFile file(path);
  try {
    return Decode(file);
  } catch (const std::bad_alloc&) {
    file.Fail("there is not enough memory to read it");
  }
}

}  // namespace fw
