#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/Samples.h"
#include "files/ScopedEnv.h"
#include "files/TempDir.h"
#include "files/WavFile.h"
#include "platform/linux/sound/AlsaOutput.h"
#include "sound/DesktopMediaSystem.h"
#include "platform/linux/sound/DesktopOutputs.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Samples ReadRecording(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  return ReadSamples(bytes, 0, bytes.size());
}

// ALSA's own configuration looks for a PulseAudio server, and libpulse sets up a runtime
// directory to look in: give it one of the test's.
class AlsaRecording : public testing::Test {
 protected:
  TempDir dir_;
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", (dir_ / "runtime").string()};
  fs::path raw_ = dir_ / "mix.raw";
  std::optional<AlsaApi> alsa_ = AlsaApi::Load();
};

// Through ALSA's file device, which records what the output was given (as fast as it comes):
// the alarm as its file has it, sample for sample, then silence.
TEST_F(AlsaRecording, HoldsTheCueSampleForSample) {
  ASSERT_TRUE(alsa_) << "no libasound";
  const std::string device = "file:FILE=\"" + raw_.string() + "\",FORMAT=raw";
  const Samples cue = ReadWav(fs::path(FW_SOUNDS_DIR) / "floor3.wav").samples;
  {
    DesktopMediaSystem media([&] { return AlsaOutput::Open(*alsa_, device.c_str()); }, 0ms);
    auto alarm = media.Open((fs::path(FW_SOUNDS_DIR) / "floor3.wav").string());
    alarm->Play();
    // Going away would cut the cue short: wait until the device has had it all.
    const auto enough = static_cast<std::uintmax_t>(2 * cue.size());
    const auto size = [&] {
      std::error_code missing;
      const std::uintmax_t bytes = fs::file_size(raw_, missing);
      return missing ? 0 : bytes;
    };
    for (int i = 0; i < 5000 && size() < enough; ++i) std::this_thread::sleep_for(1ms);
  }
  const Samples recording = ReadRecording(raw_);
  ASSERT_GE(recording.size(), cue.size());
  EXPECT_TRUE(std::equal(cue.begin(), cue.end(), recording.begin()));
  EXPECT_TRUE(std::all_of(recording.begin() + static_cast<std::ptrdiff_t>(cue.size()),
                          recording.end(), [](std::int16_t s) { return s == 0; }));
}

// This machine's case: no server listens, and no sound card. There is no output, and looking for
// one leaves nothing behind in the runtime directory or the home.
TEST(DesktopOutputs, WithoutServerOrCardThereIsNoneAndLookingWritesNothing) {
  if (fs::exists("/dev/snd/controlC0")) GTEST_SKIP() << "this machine has a sound card";
  TempDir dir;
  fs::create_directories(dir / "runtime" / "pulse");
  fs::create_directory(dir / "home");
  ScopedEnv runtime{"XDG_RUNTIME_DIR", (dir / "runtime").string()};
  ScopedEnv home{"HOME", (dir / "home").string()};
  ScopedEnv server{"PULSE_SERVER", ""};
  DesktopOutputs outputs("fw_sound_tests");
  EXPECT_EQ(outputs.Open(), nullptr);
  EXPECT_TRUE(fs::is_empty(dir / "home"));
  EXPECT_TRUE(fs::is_empty(dir / "runtime" / "pulse"));
}

}  // namespace
}  // namespace fw::test
