// How long a cue takes from Play to its first samples leaving the mixer for the sound device:
// the three cue files through the program's own sound backend, each played ROUNDS times from
// silence. Run with SDL_AUDIODRIVER=dummy.
//
//   fw_cue_latency ROUNDS FILE...   prints one "cue=NAME latency_ms=X" line per play
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sound/SdlMediaSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fw_cue_latency ROUNDS FILE...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  fw::SdlMediaSystem media;
  if (media.Driver().empty()) {
    std::fprintf(stderr, "fw_cue_latency: no audio driver could be opened\n");
    return 1;
  }
  std::vector<std::unique_ptr<fw::MediaDevice>> cues;
  for (int i = 2; i < argc; ++i) cues.push_back(media.Open(argv[i]));

  // The first mixed buffer with sound in it after Play, seen on the audio thread.
  std::atomic<bool> armed{false};
  std::atomic<Clock::rep> heard{0};
  media.SetPostMixObserver([&](const std::uint8_t* samples, int bytes) {
    if (!armed.load()) return;
    for (int i = 0; i < bytes; ++i) {
      if (samples[i] != 0) {
        heard.store(Clock::now().time_since_epoch().count());
        armed.store(false);
        return;
      }
    }
  });
  for (int round = 0; round < rounds; ++round) {
    for (size_t c = 0; c < cues.size(); ++c) {
      Mix_HaltChannel(-1);
      // Let the buffers in flight drain, and start at a different phase of the device each time.
      std::this_thread::sleep_for(std::chrono::milliseconds(40 + (round * 7 + c * 3) % 12));
      heard.store(0);
      armed.store(true);
      const Clock::time_point played = Clock::now();
      cues[c]->Play();
      while (heard.load() == 0 && Clock::now() - played < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (heard.load() == 0) {
        std::fprintf(stderr, "fw_cue_latency: %s never reached the device\n", argv[2 + c]);
        return 1;
      }
      const Clock::time_point at{Clock::duration(heard.load())};
      std::printf("cue=%s latency_ms=%.3f\n", std::filesystem::path(argv[2 + c]).stem().c_str(),
                  std::chrono::duration<double, std::milli>(at - played).count());
    }
  }
  media.SetPostMixObserver({});
  return 0;
}
