#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fw::test {

// Interleaved stereo 16-bit samples at 44.1 kHz: what a sound server's monitor or a disk driver
// records of the mix, and what the cue files hold.
using Samples = std::vector<std::int16_t>;

// The unsigned little-endian number of `size` bytes at `at`; throws std::runtime_error when it
// runs past the end.
std::uint32_t ReadLittle(const std::string& bytes, std::size_t at, int size);
// The 16-bit little-endian samples in `length` bytes from `at`.
Samples ReadSamples(const std::string& bytes, std::size_t at, std::size_t length);

// How many stereo frames of the recording from frame `at` equal the cue's from frame `from`, to
// within rounding.
std::size_t MatchingFrames(const Samples& recording, std::size_t at, const Samples& cue,
                           std::size_t from = 0);

}  // namespace fw::test
