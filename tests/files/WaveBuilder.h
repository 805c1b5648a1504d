#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw::test {

// The bytes of WAVE files for tests, built chunk by chunk, well-formed or damaged on purpose.

// `value` as `bytes` little-endian bytes.
std::string Le(std::uint32_t value, int bytes);
// A chunk with its true length, padded to an even size.
std::string Chunk(const std::string& id, const std::string& body);
// A chunk header that declares `length` bytes, whatever follows it.
std::string ChunkHeader(const std::string& id, std::uint32_t length);
// A "fmt " chunk; the frame size and byte rate follow from the rest.
std::string Format(int tag = 1, int channels = 2, int rate = 44100, int bits = 16);
// A PCM format in the extensible layout, with the sample format's GUID starting with `subformat`.
std::string ExtensibleFormat(int subformat, int channels, int rate, int bits);
// The RIFF header around `chunks`, its size `size` (the right one unless given).
std::string Riff(const std::string& chunks);
std::string Riff(const std::string& chunks, std::uint32_t size);
// A whole file of 16-bit samples.
std::string Wave(const std::vector<std::int16_t>& samples, int channels = 2, int rate = 44100);
// Bytes that mean nothing, the same for the same seed.
std::string RandomBytes(std::size_t count, std::uint32_t seed);

}  // namespace fw::test
