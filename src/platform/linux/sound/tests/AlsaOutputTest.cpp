#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/ScopedEnv.h"
#include "files/WavFile.h"
#include "platform/linux/sound/AlsaOutput.h"
#include "sound/DecodedWave.h"
#include "sound/Playback.h"

namespace fw::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A directory without a space in its name: ALSA splits its configuration path at spaces.
fs::path PlainDirectory() {
  std::string name = fs::temp_directory_path() / "fw-alsa-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a directory in /tmp");
  return name;
}

// ALSA on a configuration of our own, whose default device writes what it plays to `file`
// (there is no sound card here to play on).
class AlsaDevice : public testing::Test {
 protected:
  ~AlsaDevice() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void Configure(const fs::path& file) {
    WriteBytes(dir_ / "asound.conf",
               "pcm.!default {\n  type file\n  slave.pcm { type null }\n"
               "  file \"" +
                   file.string() + "\"\n  format raw\n}\n");
  }

  const fs::path dir_ = PlainDirectory();
  const ScopedEnv config_{"ALSA_CONFIG_PATH", (dir_ / "asound.conf").string()};
  std::optional<AlsaApi> api_ = AlsaApi::Load();
};

// Written in rounds of what the device takes, a sound reaches it whole and in order: a write the
// device takes only part of is finished, not counted done.
TEST_F(AlsaDevice, EverySampleWrittenReachesTheDevice) {
  ASSERT_TRUE(api_);
  Configure(dir_ / "played.raw");
  std::vector<std::int16_t> sound(2 * kOutputRate);
  for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<std::int16_t>(i * 7);
  {
    std::unique_ptr<SoundOutput> output = AlsaOutput::Open(*api_, "default");
    ASSERT_TRUE(output);
    std::span<const std::int16_t> left(sound);
    while (!left.empty()) {
      const std::size_t frames = std::min(output->Ready(), left.size() / kOutputChannels);
      ASSERT_GT(frames, 0u);
      ASSERT_TRUE(output->Write(left.first(frames * kOutputChannels)));
      left = left.subspan(frames * kOutputChannels);
    }
  }
  const std::string played = ReadBytes(dir_ / "played.raw");
  ASSERT_EQ(played.size(), sound.size() * 2);
  EXPECT_EQ(played, std::string(reinterpret_cast<const char*>(sound.data()), played.size()));
}

// A device that never answers (its file a named pipe nobody reads): ALSA blocks inside, and the
// sound goes unheard, but going away does not wait for it.
TEST_F(AlsaDevice, GoingAwayDoesNotWaitForADeviceThatBlocks) {
  ASSERT_TRUE(api_);
  const fs::path pipe = dir_ / "nobody-reads";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Configure(pipe);
  const auto api = std::make_shared<AlsaApi>(std::move(*api_));
  auto playback = std::make_unique<Playback>(
      [api]() -> std::unique_ptr<SoundOutput> { return AlsaOutput::Open(*api, "default"); }, 0ms);
  const int cue = 0;
  playback->Start(&cue, std::make_shared<CueSound>(std::vector<std::int16_t>(44100, 1000)));
  auto gone = std::async(std::launch::async, [&] { playback.reset(); });
  // The thread let go stays inside ALSA until the process ends: the pipe never gets a reader.
  EXPECT_EQ(gone.wait_for(20s), std::future_status::ready) << "going away waited for ALSA";
}

// Where ALSA's configuration is not safe to read, the program hands ALSA an empty one instead:
// on it ALSA knows no device, and opening the default one fails at once.
TEST_F(AlsaDevice, OnTheEmptyConfigurationNoDeviceOpens) {
  ASSERT_TRUE(api_);
  Configure(dir_ / "played.raw");
  const ScopedEnv empty("ALSA_CONFIG_PATH", "/dev/null");
  auto opened = std::async(std::launch::async, [&] { return AlsaOutput::Open(*api_, "default"); });
  ASSERT_EQ(opened.wait_for(20s), std::future_status::ready) << "ALSA blocked";
  EXPECT_FALSE(opened.get());
  EXPECT_FALSE(fs::exists(dir_ / "played.raw"));
}

// A machine's cards are its control devices: other sound devices, or none, are no card.
TEST(AlsaCards, AreTheControlDevicesInTheSoundDirectory) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // empty: no such directory
    bool card;
  };
  const Case cases[] = {
      {"no sound directory", {}, false},
      {"only a sequencer and a timer", {"seq", "timer"}, false},
      {"a PCM device without its card's control", {"pcmC0D0p"}, false},
      {"a card", {"controlC0", "pcmC0D0p", "timer"}, true},
      {"a second card only", {"controlC1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = PlainDirectory();
    const fs::path snd = dir / "snd";
    if (!c.files.empty()) fs::create_directory(snd);
    for (const std::string& file : c.files) WriteBytes(snd / file, "");
    EXPECT_EQ(AlsaOutput::CardDevicesIn(snd.string()), c.card);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace fw::test
