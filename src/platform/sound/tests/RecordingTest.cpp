#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/Samples.h"
#include "files/ScopedEnv.h"
#include "files/TempDir.h"
#include "files/WavFile.h"
#include "platform/sound/SdlMediaSystem.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

Samples ReadRecording(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  return ReadSamples(bytes, 0, bytes.size());
}

std::size_t FirstSound(const Samples& samples) {
  std::size_t i = 0;
  while (i < samples.size() && samples[i] == 0) ++i;
  return i / 2;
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
  const Samples recording = ReadRecording(raw);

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
