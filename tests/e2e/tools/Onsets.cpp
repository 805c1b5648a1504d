// Finds where sounds start in a raw recording of the mix (S16LE, stereo, 44.1 kHz, as parecord
// writes it from a null sink's monitor), or in a wave file of that format: prints the length of the
// recording, then one line per run of sound that follows at least a quarter second of silence.
//
//   length <seconds>
//   onset <seconds from the start> <seconds long> <peak 0..1>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kWindow = kRate / 200;  // 5 ms
// -40 dBFS: well under any cue, well over dither or rounding.
constexpr int kThreshold = 328;
constexpr int kSilentWindows = 50;  // 250 ms

uint32_t Le32(const std::vector<char>& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Where the samples start: after the chunks before "data" in a wave file, at 0 in a raw one.
size_t DataStart(const std::vector<char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    if (std::memcmp(b.data() + at, "data", 4) == 0) return at + 8;
    at += 8 + Le32(b, at + 4) + (Le32(b, at + 4) & 1);
  }
  return b.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fw_e2e_onsets RECORDING\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fw_e2e_onsets: cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t first = DataStart(bytes);
  size_t frames = (bytes.size() - first) / (2 * kChannels);
  auto sample = [&](size_t i) {
    size_t at = first + 2 * i;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                (static_cast<uint8_t>(bytes[at + 1]) << 8));
  };
  std::printf("length %.3f\n", static_cast<double>(frames) / kRate);

  size_t start = 0, last = 0;
  int peak = 0, quiet = 0;
  bool inRun = false;
  auto finish = [&] {
    std::printf("onset %.3f %.3f %.3f\n", static_cast<double>(start) / kRate,
                static_cast<double>(last - start) / kRate, peak / 32768.0);
  };
  for (size_t w = 0; w * kWindow < frames; ++w) {
    int level = 0;
    size_t end = std::min(frames, (w + 1) * kWindow);
    for (size_t f = w * kWindow; f < end; ++f)
      for (int c = 0; c < kChannels; ++c)
        level = std::max(level, std::abs(sample(f * kChannels + c)));
    if (level >= kThreshold) {
      if (!inRun) {
        inRun = true;
        start = w * kWindow;
        peak = 0;
      }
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
