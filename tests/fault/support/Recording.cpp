/*
 * Loads raw recordings and cue files as interleaved stereo samples and searches a recording for
 * the last 50 ms of a cue's audible sound. AwaitCue rereads the growing file until CountEndings
 * finds a match or time runs out.
 */
#include "support/Recording.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "files/Samples.h"

namespace fw::fault {

namespace {

constexpr std::size_t kCheckFrames = 2205;  // 50 ms
// Well over the fade at a cue's end, which is close enough to silence to match it anywhere.
constexpr int kLoud = 1000;

}  // namespace

Samples ReadRawRecording(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  // Drops a partial 4-byte frame, which a file still being written may end in: of 4099 bytes, 4096
  // are read.
  return test::ReadSamples(bytes, 0, bytes.size() & ~std::size_t{3});
}

Samples ReadCue(const std::filesystem::path& path) {
  test::WavFile wav = test::ReadWav(path);
  if (wav.format != 1 || wav.channels != 2 || wav.rate != 44100)
    throw std::runtime_error(path.string() + " is not 16-bit stereo 44.1 kHz");
  return std::move(wav.samples);
}

int CountEndings(const Samples& recording, const Samples& cue) {
  // Counted in frames: frame last - 1 holds samples 2 * last - 2 and 2 * last - 1. The loop trims
  // frames while both channels are quiet.
  std::size_t last = cue.size() / 2;
  while (last > kCheckFrames && std::abs(cue[2 * last - 2]) < kLoud &&
         std::abs(cue[2 * last - 1]) < kLoud)
    --last;
  const std::size_t from = last - kCheckFrames;
  int endings = 0;
  for (std::size_t at = 0; 2 * at + 1 < recording.size();) {
    const std::size_t n = test::MatchingFrames(recording, at, cue, from);
    if (n >= kCheckFrames) {
      ++endings;
      // Skips the whole match, so one ending is not counted again from its next frame.
      at += n;
    } else {
      ++at;
    }
  }
  return endings;
}

void AwaitCue(const std::filesystem::path& raw, const std::filesystem::path& wav,
              std::chrono::milliseconds limit) {
  const Samples cue = ReadCue(wav);
  const auto end = std::chrono::steady_clock::now() + limit;
  while (CountEndings(ReadRawRecording(raw), cue) == 0) {
    if (std::chrono::steady_clock::now() > end)
      throw std::runtime_error("the recording never held the end of " + wav.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace fw::fault
