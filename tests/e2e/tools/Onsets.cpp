// Finds where sounds start in a raw recording of the mix (S16LE, stereo, 44.1 kHz, as parecord
// writes it from a null sink's monitor), or in a wave file of that format: prints the length of the
// recording, then one line per run of sound that follows at least a quarter second of silence,
// with the silence inside the run: a gap where the player fell behind, on a busy machine, makes a
// run longer but not its sound.
//
//   length <seconds>
//   onset <seconds from the start> <seconds long> <peak 0..1> <seconds of silence inside>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "files/Samples.h"
#include "files/WavFile.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kWindow = kRate / 200;  // 5 ms
// -40 dBFS: well under any cue, well over dither or rounding.
constexpr int kThreshold = 328;
constexpr int kSilentWindows = 50;  // 250 ms

// Where the samples start: after the chunks before "data" in a wave file, at 0 in a raw one.
size_t DataStart(const std::string& b) {
  if (b.compare(0, 4, "RIFF") != 0) return 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    if (b.compare(at, 4, "data") == 0) return at + 8;
    const uint32_t length = fw::test::ReadLittle(b, at + 4, 4);
    at += 8 + length + (length & 1);
  }
  return b.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fw_e2e_onsets RECORDING\n");
    return 2;
  }
  fw::test::Samples samples;
  try {
    const std::string bytes = fw::test::ReadBytes(argv[1]);
    const size_t first = DataStart(bytes);
    samples = fw::test::ReadSamples(bytes, first, (bytes.size() - first) & ~size_t{3});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fw_e2e_onsets: %s\n", e.what());
    return 2;
  }
  const size_t frames = samples.size() / kChannels;
  std::printf("length %.3f\n", static_cast<double>(frames) / kRate);

  size_t start = 0, last = 0;
  int peak = 0, quiet = 0, gaps = 0;
  bool inRun = false;
  auto finish = [&] {
    std::printf("onset %.3f %.3f %.3f %.3f\n", static_cast<double>(start) / kRate,
                static_cast<double>(last - start) / kRate, peak / 32768.0,
                static_cast<double>(gaps) * kWindow / kRate);
  };
  for (size_t w = 0; w * kWindow < frames; ++w) {
    int level = 0;
    size_t end = std::min(frames, (w + 1) * kWindow);
    for (size_t f = w * kWindow; f < end; ++f)
      for (int c = 0; c < kChannels; ++c)
        level = std::max(level, std::abs(samples[f * kChannels + c]));
    if (level >= kThreshold) {
      if (!inRun) {
        inRun = true;
        start = w * kWindow;
        peak = 0;
        gaps = quiet = 0;
      }
      gaps += quiet;
      quiet = 0;
      last = end;
      peak = std::max(peak, level);
    } else if (inRun && ++quiet >= kSilentWindows) {
      finish();
      inRun = false;
    }
  }
  if (inRun) finish();
  return 0;
}
