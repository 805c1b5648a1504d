/*
 * Decodes little-endian 16-bit samples from byte strings and measures for how many stereo frames
 * two sample runs agree.
 */
#include "files/Samples.h"

#include <cstdlib>
#include <stdexcept>

namespace fw::test {

std::uint32_t ReadLittle(const std::string& bytes, std::size_t at, int size) {
  if (at + size > bytes.size()) throw std::runtime_error("chunk runs past the end of the file");
  std::uint32_t value = 0;
  // Starts at the highest byte: 34 12 in the file becomes 0x1234.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

Samples ReadSamples(const std::string& bytes, std::size_t at, std::size_t length) {
  Samples samples(length / 2);
  // The cast restores the sign: bytes FF FF read as 65535 and become -1.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(ReadLittle(bytes, at + 2 * i, 2));
  return samples;
}

std::size_t MatchingFrames(const Samples& recording, std::size_t at, const Samples& cue,
                           std::size_t from) {
  // `at` and `from` count frames; the + 1 in the bounds makes sure the right channel's sample
  // exists as well.
  std::size_t n = 0;
  while (2 * (at + n) + 1 < recording.size() && 2 * (from + n) + 1 < cue.size() &&
         std::abs(recording[2 * (at + n)] - cue[2 * (from + n)]) <= 1 &&
         std::abs(recording[2 * (at + n) + 1] - cue[2 * (from + n) + 1]) <= 1)
    ++n;
  return n;
}

}  // namespace fw::test
