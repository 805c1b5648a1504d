#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fw {

// What every sound is converted to when it is opened, so that the mixer only adds numbers up:
// interleaved stereo 16-bit frames at 44.1 kHz.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

// How a PCM WAVE file lays out its samples: little-endian integers, 8-bit ones unsigned.
struct PcmFormat {
  int channels = 0;  // 1 or 2
  int rate = 0;      // frames a second
  int bits = 0;      // 8, 16, 24 or 32

  std::size_t FrameBytes() const { return static_cast<std::size_t>(channels) * (bits / 8); }
};

// Whether frames of `format` are already the output's, byte for byte, on this machine.
bool IsOutputFormat(const PcmFormat& format);

// A sound in the output's format.
struct DecodedWave {
  std::vector<std::int16_t> samples;

  std::size_t Frames() const { return samples.size() / kOutputChannels; }
};

// How many of the output's frames `frames` of `format` become.
std::uint64_t ConvertedFrames(const PcmFormat& format, std::uint64_t frames);

// Converts whole frames of `format` to the output's format: the top 16 bits of each sample, mono
// on both channels, other rates resampled linearly. A partial frame at the end is dropped. Into
// `samples`, replacing what they held: in the room they have, where it is enough.
void ConvertInto(const PcmFormat& format, std::span<const std::uint8_t> data,
                 std::vector<std::int16_t>& samples);
DecodedWave Convert(const PcmFormat& format, std::span<const std::uint8_t> data);

}  // namespace fw
