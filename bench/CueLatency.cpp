// How long a cue takes from Play to its first sample at the sound server's null sink: the three
// cue files opened through the desktop platform's own media system, each played ROUNDS times
// from silence (the output closed again), while parecord records the sink's monitor. Each
// recorded chunk is stamped on arrival; a cue's latency is the arrival of the chunk that holds its
// first frame, less the moment Play was called.
//
//   fw_cue_latency ROUNDS FILE...   prints one "cue=NAME latency_ms=X chunk_ms=Y" line per play,
//                                   then "clock_spread_ms=Z"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Recorder.h"
#include "toolkit/Platform.h"

namespace {

using bench::Clock;
using bench::Recorder;
using std::chrono::milliseconds;

struct Cue {
  std::string name;
  std::unique_ptr<fw::MediaDevice> device;
  double leadMs = 0;  // the silence the file itself starts with
  double lengthMs = 0;
};

std::uint32_t LittleEndian(const std::vector<char>& bytes, size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<size_t>(i)));
  return value;
}

// The file's length and the silence it starts with, read from its 16-bit PCM WAVE chunks (the
// cues' format; anything else is refused).
void Measure(const std::string& path, Cue& cue) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::uint32_t channels = 0, rate = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = LittleEndian(bytes, at + 4, 4);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      channels = LittleEndian(bytes, at + 10, 2);
      rate = LittleEndian(bytes, at + 12, 4);
      bits = LittleEndian(bytes, at + 22, 2);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0 && bits == 16 && channels && rate) {
      const size_t samples = std::min<size_t>(size, bytes.size() - at - 8) / 2;
      size_t first = 0;
      while (first < samples && LittleEndian(bytes, at + 8 + first * 2, 2) == 0) ++first;
      cue.leadMs = 1000.0 * static_cast<double>(first / channels) / rate;
      cue.lengthMs = 1000.0 * static_cast<double>(samples / channels) / rate;
      return;
    }
    at += 8 + size + (size & 1);
  }
  throw std::runtime_error(path + " is not a 16-bit PCM wave file");
}

int Run(int rounds, const std::vector<std::string>& files) {
  fw::Platform platform = fw::DesktopPlatform("fakewipe");
  // No window comes: the start-up watch, waiting for one, would end the run.
  if (platform.startWatch) platform.startWatch->Done();
  std::vector<Cue> cues;
  for (const std::string& file : files) {
    Cue cue{std::filesystem::path(file).stem().string(), platform.media->Open(file)};
    Measure(file, cue);
    cues.push_back(std::move(cue));
  }
  Recorder recorder("nul");
  if (!recorder.AwaitSteady(std::chrono::seconds(1), Clock::now() + std::chrono::seconds(15)))
    throw std::runtime_error("parecord recorded nothing from nul.monitor");
  for (int round = 0; round < rounds; ++round) {
    for (size_t c = 0; c < cues.size(); ++c) {
      // From silence, with the output closed again after its linger, and at a different phase of
      // the sink's blocks each time.
      if (!recorder.AwaitSilence(milliseconds(1500), Clock::now() + std::chrono::seconds(15)))
        throw std::runtime_error("the sink did not fall silent");
      std::this_thread::sleep_for(milliseconds((round * 7 + static_cast<int>(c) * 3) % 20));
      const Clock::time_point played = Clock::now();
      cues[c].device->Play();
      const long lead = std::lround(cues[c].leadMs * Recorder::kRate / 1000.0);
      const std::optional<Recorder::Sound> sound =
          recorder.FirstSound(played, lead, played + std::chrono::seconds(3));
      if (!sound) throw std::runtime_error(cues[c].name + " never reached the sink");
      std::printf("cue=%s latency_ms=%.3f chunk_ms=%.3f\n", cues[c].name.c_str(),
                  std::chrono::duration<double, std::milli>(sound->at - played).count(),
                  sound->chunkMs);
      std::fflush(stdout);
      std::this_thread::sleep_for(milliseconds(static_cast<long>(cues[c].lengthMs)));
    }
  }
  std::printf("clock_spread_ms=%.3f\n", recorder.ClockSpreadMs());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fw_cue_latency ROUNDS FILE...\n");
    return 2;
  }
  try {
    return Run(std::atoi(argv[1]), std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fw_cue_latency: %s\n", e.what());
    return 1;
  }
}
