#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnv.h"
#include "files/TempDir.h"
#include "files/WavFile.h"
#include "platform/sound/SdlMediaSystem.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

// Stereo frames, as the disk driver records the mix (S16LE, 44.1 kHz).
using Frames = std::vector<std::int16_t>;

Frames ReadRecording(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  Frames samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
  }
  return samples;
}

std::size_t FirstSound(const Frames& samples) {
  std::size_t i = 0;
  while (i < samples.size() && samples[i] == 0) ++i;
  return i / 2;
}

// How many frames of the recording from `at` equal the cue from its start, to within rounding.
std::size_t MatchingFrames(const Frames& recording, std::size_t at, const Frames& cue) {
  std::size_t frames = 0;
  while (2 * (at + frames) + 1 < recording.size() && 2 * frames + 1 < cue.size() &&
         std::abs(recording[2 * (at + frames)] - cue[2 * frames]) <= 1 &&
         std::abs(recording[2 * (at + frames) + 1] - cue[2 * frames + 1]) <= 1) {
    ++frames;
  }
  return frames;
}

// Plays the alarm, then plays it again while it sounds: the recording holds the alarm's own
// samples from its start, cut off and begun afresh, never two alarms summed.
TEST(Recording, HoldsTheCueAndItsRestartFromTheStart) {
  const TempDir temp;
  const fs::path raw = temp.path() / "mix.raw";
  const WavFile cue = ReadWav(fs::path(FW_SOUNDS_DIR) / "floor3.wav");
  ASSERT_EQ(cue.channels, 2);
  {
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file{"SDL_DISKAUDIOFILE", raw.string()};
    SdlMediaSystem system;
    ASSERT_EQ(system.Driver(), "disk");
    auto alarm = system.Open((fs::path(FW_SOUNDS_DIR) / "floor3.wav").string());
    alarm->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    alarm->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  const Frames recording = ReadRecording(raw);

  constexpr std::size_t kCheck = 2205;  // 50 ms
  const std::size_t start = FirstSound(recording) - FirstSound(cue.samples);
  const std::size_t played = MatchingFrames(recording, start, cue.samples);
  ASSERT_GE(played, kCheck) << "the recording does not hold the cue";
  // The restart lands where the first run stops matching, or a few frames before it where the
  // cue's fade-in is still within rounding of the first run.
  std::size_t restart = start + played;
  while (restart > start + played - 64 &&
         MatchingFrames(recording, restart, cue.samples) < kCheck) {
    --restart;
  }
  EXPECT_GE(MatchingFrames(recording, restart, cue.samples), kCheck)
      << "no restart from the start after " << played << " frames";
}

}  // namespace
}  // namespace fw::test
