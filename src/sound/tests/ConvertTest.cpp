#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/DecodedWave.h"

namespace fw::test {
namespace {

// One sample of `bits` bits whose top 16 bits are `value`, as a file stores it.
void Put(std::vector<std::uint8_t>& bytes, std::int16_t value, int bits) {
  const auto word = static_cast<std::uint16_t>(value);
  if (bits == 8) {
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) ^ 0x80));
    return;
  }
  for (int i = 0; i < bits / 8 - 2; ++i) bytes.push_back(0);
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

// The frames of a file's data chunk: left and right as given, or only `left` in a mono file.
std::vector<std::uint8_t> Frames(const PcmFormat& format, std::uint64_t frames, std::int16_t left,
                                 std::int16_t right) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(frames * format.FrameBytes()));
  for (std::uint64_t i = 0; i < frames; ++i) {
    Put(bytes, left, format.bits);
    if (format.channels == 2) Put(bytes, right, format.bits);
  }
  return bytes;
}

// Every format the reader plays, at rates from 8 to 96 kHz, as short as a frame and long enough
// that frames times the output's rate needs more than 32 bits.
TEST(Convert, EveryFormatPlaysItsFullLengthAtEveryRate) {
  const int bitsList[] = {8, 16, 24, 32};
  const int rates[] = {8000, 11025, 22050, 44100, 48000, 88200, 96000};
  const std::uint64_t lengths[] = {1, 3, 97392, 216000};
  const std::int16_t left = 0x1200, right = -0x3400;  // exact in 8 bits too
  for (int bits : bitsList) {
    for (int channels : {1, 2}) {
      for (int rate : rates) {
        for (std::uint64_t frames : lengths) {
          const PcmFormat format{channels, rate, bits};
          SCOPED_TRACE(std::to_string(bits) + "-bit, " + std::to_string(channels) +
                       " channel(s), " + std::to_string(rate) + " Hz, " + std::to_string(frames) +
                       " frames");
          const DecodedWave wave = Convert(format, Frames(format, frames, left, right));
          const std::uint64_t expected = (frames * kOutputRate + rate - 1) / rate;
          ASSERT_EQ(wave.Frames(), expected);
          const std::int16_t second = channels == 2 ? right : left;
          for (std::size_t j : {std::size_t{0}, wave.Frames() / 2, wave.Frames() - 1}) {
            ASSERT_EQ(wave.samples[2 * j], left) << "frame " << j;
            ASSERT_EQ(wave.samples[2 * j + 1], second) << "frame " << j;
          }
        }
      }
    }
  }
}

// At the output's rate nothing is resampled: a long mono ramp comes out sample for sample.
TEST(Convert, AtTheOutputRateEveryFrameIsKept) {
  const PcmFormat format{1, kOutputRate, 16};
  const std::uint64_t frames = 200000;
  std::vector<std::uint8_t> bytes;
  for (std::uint64_t i = 0; i < frames; ++i) {
    Put(bytes, static_cast<std::int16_t>(static_cast<std::uint16_t>(i)), 16);
  }
  const DecodedWave wave = Convert(format, bytes);
  ASSERT_EQ(wave.Frames(), frames);
  for (std::uint64_t i = 0; i < frames; ++i) {
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(i));
    ASSERT_EQ(wave.samples[2 * i], value) << i;
    ASSERT_EQ(wave.samples[2 * i + 1], value) << i;
  }
}

}  // namespace
}  // namespace fw::test
