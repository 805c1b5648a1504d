#include "support/Recording.h"

#include <stdexcept>

namespace fw::fault {

namespace {

constexpr std::size_t kCheckFrames = 2205;  // 50 ms

}  // namespace

Samples ReadRawRecording(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  return test::ReadSamples(bytes, 0, bytes.size() & ~std::size_t{3});
}

Samples ReadCue(const std::filesystem::path& path) {
  test::WavFile wav = test::ReadWav(path);
  if (wav.format != 1 || wav.channels != 2 || wav.rate != 44100)
    throw std::runtime_error(path.string() + " is not 16-bit stereo 44.1 kHz");
  return std::move(wav.samples);
}

int CountStarts(const Samples& recording, const Samples& cue) {
  // Silence before the cue's first sound matches silence anywhere: compare from its first sound.
  std::size_t first = 0;
  while (2 * first + 1 < cue.size() && cue[2 * first] == 0 && cue[2 * first + 1] == 0) ++first;
  int starts = 0;
  for (std::size_t at = 0; 2 * at + 1 < recording.size();) {
    const std::size_t n = test::MatchingFrames(recording, at, cue, first);
    if (n >= kCheckFrames) {
      ++starts;
      at += n;
    } else {
      ++at;
    }
  }
  return starts;
}

}  // namespace fw::fault
