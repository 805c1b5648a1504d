#include "support/Recording.h"

#include <cstdlib>
#include <stdexcept>

namespace fw::fault {

namespace {

constexpr std::size_t kCheckFrames = 2205;  // 50 ms
// Well over the fade at a cue's end, which is close enough to silence to match it anywhere.
constexpr int kLoud = 1000;

std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  if (at + size > bytes.size()) throw std::runtime_error("chunk runs past the end of the file");
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

Samples ToSamples(const std::string& bytes, std::size_t at, std::size_t length) {
  Samples samples(length / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(Little(bytes, at + 2 * i, 2));
  return samples;
}

// Frames of the recording from `at` that equal the cue's from `from`.
std::size_t Matching(const Samples& recording, std::size_t at, const Samples& cue,
                     std::size_t from) {
  std::size_t n = 0;
  while (2 * (at + n) + 1 < recording.size() && 2 * (from + n) + 1 < cue.size() &&
         std::abs(recording[2 * (at + n)] - cue[2 * (from + n)]) <= 1 &&
         std::abs(recording[2 * (at + n) + 1] - cue[2 * (from + n) + 1]) <= 1)
    ++n;
  return n;
}

}  // namespace

Samples ReadRawRecording(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  return ToSamples(bytes, 0, bytes.size() & ~std::size_t{3});
}

Samples ReadCue(const std::filesystem::path& path) {
  test::WavFile wav = test::ReadWav(path);
  if (wav.format != 1 || wav.channels != 2 || wav.rate != 44100)
    throw std::runtime_error(path.string() + " is not 16-bit stereo 44.1 kHz");
  return std::move(wav.samples);
}

int CountEndings(const Samples& recording, const Samples& cue) {
  std::size_t last = cue.size() / 2;
  while (last > kCheckFrames && std::abs(cue[2 * last - 2]) < kLoud &&
         std::abs(cue[2 * last - 1]) < kLoud)
    --last;
  const std::size_t from = last - kCheckFrames;
  int endings = 0;
  for (std::size_t at = 0; 2 * at + 1 < recording.size();) {
    const std::size_t n = Matching(recording, at, cue, from);
    if (n >= kCheckFrames) {
      ++endings;
      at += n;
    } else {
      ++at;
    }
  }
  return endings;
}

}  // namespace fw::fault
