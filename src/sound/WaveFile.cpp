#include "sound/WaveFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
constexpr std::uint16_t kFloat = 3;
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

// The compressions a user may have heard of, by the format tag a WAVE file gives them.
const char* Compression(std::uint16_t tag) {
  switch (tag) {
    case 0x0002:
      return "compressed as ADPCM";
    case 0x0006:
      return "compressed as A-law";
    case 0x0007:
      return "compressed as \u00b5-law";
    case 0x0011:
      return "compressed as IMA ADPCM";
    case 0x0050:
      return "compressed as MPEG audio";
    case 0x0055:
      return "compressed as MP3";
    default:
      return "compressed";
  }
}

const char* Uncompressed() { return "; only uncompressed sound is played"; }

// "3 minutes", "9 minutes 59 seconds": how long a sound plays, in the words of a player.
std::string Minutes(std::uint64_t seconds) {
  // Appended piece by piece: GCC 12 takes `" " + std::to_string(...)` for an overlapping copy.
  std::string text = std::to_string(seconds / 60);
  text += seconds / 60 == 1 ? " minute" : " minutes";
  if (seconds % 60 != 0) {
    text += ' ';
    text += std::to_string(seconds % 60);
    text += " seconds";
  }
  return text;
}

// The "fmt " chunk's body, checked to be one we play.
PcmFormat ParseFormat(const SoundFile& file, const std::vector<std::uint8_t>& body) {
  if (body.size() < 16) file.Fail("its format (\"fmt \" chunk) is too short");
  std::uint16_t tag = static_cast<std::uint16_t>(Little(&body[0], 2));
  // An extensible format names its samples' format by a GUID that starts with its tag.
  if (tag == kExtensible && body.size() >= 40 &&
      std::memcmp(&body[26], kPcmGuidTail.data(), kPcmGuidTail.size()) == 0) {
    tag = static_cast<std::uint16_t>(Little(&body[24], 2));
  }
  if (tag == kFloat) {
    file.Fail("its samples are " + std::to_string(Little(&body[14], 2)) +
              "-bit floating-point numbers; only whole-number samples of 8, 16, 24 or 32 bits "
              "are played");
  }
  if (tag != kPcm) file.Fail(std::string("its sound is ") + Compression(tag) + Uncompressed());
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

WaveFile::WaveFile(const std::string& path) try : file_(std::make_unique<SoundFile>(path)) {
  const SoundFile& file = *file_;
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
        file.Fail("it plays for " + Minutes(length / format.FrameBytes() / format.rate) +
                  "; a sound may play for at most " + Minutes(kMostSeconds));
      }
      if (length > kMostDataBytes) {
        file.Fail("its sound data is " + std::to_string(length >> 20) +
                  " MB; a sound may have at most " + std::to_string(kMostDataBytes >> 20) + " MB");
      }
      format_ = format;
      position_ = position;
      length_ = length;
      // Address space only, until the samples are read into it.
      room_.reserve(
          static_cast<std::size_t>(ConvertedFrames(format, length / format.FrameBytes())) *
          kOutputChannels);
      return;
    }
    position += length + (length & 1);  // chunks are padded to an even size
  }
  file.Fail("it has no sound data (\"data\" chunk)");
} catch (const std::bad_alloc&) {
  throw CannotOpen(path, "there is not enough memory to read it");
}

WaveFile::~WaveFile() = default;

std::vector<std::int16_t> WaveFile::Read() {
  std::vector<std::int16_t> samples = std::move(room_);
  if (IsOutputFormat(format_)) {
    // Read straight into the samples: no second copy of the sound, in time or in memory.
    const std::size_t frames = length_ / format_.FrameBytes();
    samples.resize(frames * kOutputChannels);
    const std::size_t got =
        file_->ReadInto(position_, samples.data(), frames * format_.FrameBytes());
    samples.resize(got / format_.FrameBytes() * kOutputChannels);
  } else {
    ConvertInto(format_, file_->Read(position_, length_), samples);
  }
  return samples;
}

DecodedWave ReadWave(const std::string& path) {
  WaveFile file(path);
  DecodedWave wave;
  try {
    wave.samples = file.Read();
  } catch (const std::bad_alloc&) {
    throw CannotOpen(path, "there is not enough memory to read it");
  }
  return wave;
}

}  // namespace fw
