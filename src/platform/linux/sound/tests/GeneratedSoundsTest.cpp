#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/TempDir.h"
#include "files/WavFile.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

const char* const kCues[] = {"floor3.wav", "expmedium2.wav", "50x50.wav"};

class GeneratedSound : public testing::TestWithParam<const char*> {
 protected:
  WavFile wav_ = ReadWav(fs::path(FW_SOUNDS_DIR) / GetParam());
};

TEST_P(GeneratedSound, IsShort16BitPcmAt44100) {
  EXPECT_EQ(wav_.format, 1);
  EXPECT_EQ(wav_.bits, 16);
  EXPECT_EQ(wav_.rate, 44100);
  EXPECT_TRUE(wav_.channels == 1 || wav_.channels == 2) << wav_.channels;
  EXPECT_GT(wav_.Seconds(), 0.5);
  EXPECT_LT(wav_.Seconds(), 3.0);
}

TEST_P(GeneratedSound, IsLoudButNeverClipped) {
  int peak = 0;
  double energy = 0.0;
  for (std::int16_t s : wav_.samples) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    energy += static_cast<double>(s) * s;
  }
  const double rms = std::sqrt(energy / static_cast<double>(wav_.samples.size()));
  EXPECT_GT(peak, 32767 / 2);
  EXPECT_LT(peak, 32767);  // a sample at full scale is a clipped one
  EXPECT_GT(rms, 0.05 * 32767);
}

// A click is a step: each cue fades in from silence and out to it over a millisecond at least,
// so in its first and last millisecond no frame is louder than a line rising from silence to
// full scale over half of it (the fades are raised cosines, which stay under that line).
TEST_P(GeneratedSound, StartsAndEndsAtSilenceWithoutAClick) {
  const auto frame = [&](std::size_t i) {
    int loudest = 0;
    for (int c = 0; c < wav_.channels; ++c) {
      loudest = std::max(loudest, std::abs(static_cast<int>(wav_.samples[i * wav_.channels + c])));
    }
    return loudest;
  };
  const std::size_t frames = wav_.samples.size() / wav_.channels;
  const std::size_t edge = static_cast<std::size_t>(wav_.rate) / 1000;
  ASSERT_GT(frames, 2 * edge);
  for (std::size_t i = 0; i < edge; ++i) {
    const auto most = static_cast<int>(16 + 2 * 32767 * i / edge);
    EXPECT_LE(frame(i), most) << "frame " << i << " from the start";
    EXPECT_LE(frame(frames - 1 - i), most) << "frame " << i << " from the end";
  }
}

INSTANTIATE_TEST_SUITE_P(Cues, GeneratedSound, testing::ValuesIn(kCues),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

TEST(Wavsynth, WritesTheSameBytesOnEveryRun) {
  const TempDir temp;
  const fs::path dir = temp.path() / "sounds";
  const std::string command = std::string("'") + FW_WAVSYNTH + "' '" + dir.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* cue : kCues) {
    EXPECT_TRUE(ReadBytes(dir / cue) == ReadBytes(fs::path(FW_SOUNDS_DIR) / cue)) << cue;
  }
}

}  // namespace
}  // namespace fw::test
