/*
 * Builds the complete file in memory, then writes it at once. The header precedes the samples, so
 * sizes come from the frame count first. Put serialises the numbers and Quantize converts the
 * samples.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fw::synth {
namespace {

// RIFF is little-endian whatever the host is.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::int16_t Quantize(float sample) {
  // Clamping precedes the cast, since an out-of-range conversion is undefined: 1.5 scales to
  // 49150.5 and becomes 32767.
  const double scaled = std::round(static_cast<double>(sample) * 32767.0);
  return static_cast<std::int16_t>(std::clamp(scaled, -32767.0, 32767.0));
}

}  // namespace

void WriteWav(const std::filesystem::path& path, const Stereo& sound) {
  constexpr std::uint32_t kChannels = 2;
  constexpr std::uint32_t kBytesPerFrame = kChannels * 2;
  const auto data_size = static_cast<std::uint32_t>(sound.Frames() * kBytesPerFrame);

  std::string out = "RIFF";
  // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header, then
  // samples.
  Put(out, 36 + data_size, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, kChannels, 2);
  Put(out, kSampleRate, 4);
  Put(out, kSampleRate * kBytesPerFrame, 4);
  Put(out, kBytesPerFrame, 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, data_size, 4);
  for (std::size_t i = 0; i < sound.Frames(); ++i) {
    Put(out, static_cast<std::uint16_t>(Quantize(sound.left[i])), 2);
    Put(out, static_cast<std::uint16_t>(Quantize(sound.right[i])), 2);
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Closing flushes, so late write errors reach the check, as does a failed open.
  file.close();
  if (!file) throw std::runtime_error("Cannot write sound file \"" + path.string() + "\"");
}

}  // namespace fw::synth
