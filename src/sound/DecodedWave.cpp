#include "sound/DecodedWave.h"

#include <bit>

namespace fw {
namespace {

// One sample at `at` as a 16-bit value: 8-bit samples are offset by 128, wider ones keep their
// most significant 16 bits.
std::int16_t Sample(const std::uint8_t* at, int bits) {
  if (bits == 8) return static_cast<std::int16_t>((at[0] - 128) * 256);
  const int top = bits / 8 - 1;
  return static_cast<std::int16_t>(at[top - 1] | at[top] << 8);
}

}  // namespace

bool IsOutputFormat(const PcmFormat& format) {
  return format.rate == kOutputRate && format.channels == kOutputChannels && format.bits == 16 &&
         std::endian::native == std::endian::little;
}

std::uint64_t ConvertedFrames(const PcmFormat& format, std::uint64_t frames) {
  // In 64 bits: frames times a rate passes 2^32 within three seconds, and size_t may be 32 bits.
  const auto rate = static_cast<std::uint64_t>(format.rate);
  return (frames * kOutputRate + rate - 1) / rate;
}

void ConvertInto(const PcmFormat& format, std::span<const std::uint8_t> data,
                 std::vector<std::int16_t>& samples) {
  const std::size_t frameBytes = format.FrameBytes();
  const std::size_t frames = data.size() / frameBytes;
  const int sampleBytes = format.bits / 8;
  // Source frame `i`, channel `c` (a mono frame has its one sample on both).
  const auto source = [&](std::size_t i, int c) {
    return Sample(data.data() + i * frameBytes + (format.channels == 2 ? c * sampleBytes : 0),
                  format.bits);
  };
  samples.clear();
  if (frames == 0) return;
  const auto rate = static_cast<std::uint64_t>(format.rate);
  const std::uint64_t out = ConvertedFrames(format, frames);
  samples.resize(static_cast<std::size_t>(out) * kOutputChannels);
  for (std::uint64_t j = 0; j < out; ++j) {
    // Output frame j sits at source position j * rate / kOutputRate.
    const std::uint64_t position = j * rate;
    const std::size_t i = position / kOutputRate;
    const auto fraction = static_cast<std::int64_t>(position % kOutputRate);
    for (int c = 0; c < kOutputChannels; ++c) {
      const std::int64_t a = source(i, c);
      const std::int64_t b = i + 1 < frames ? source(i + 1, c) : a;
      samples[j * kOutputChannels + c] =
          static_cast<std::int16_t>(a + (b - a) * fraction / kOutputRate);
    }
  }
}

DecodedWave Convert(const PcmFormat& format, std::span<const std::uint8_t> data) {
  DecodedWave wave;
  ConvertInto(format, data, wave.samples);
  return wave;
}

}  // namespace fw
