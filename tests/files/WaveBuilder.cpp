/*
 * Builds WAVE bytes from the inside out: numbers become fields, fields become chunks, and the RIFF
 * header goes around them last. Nothing is checked for sense, so a test can declare lengths and
 * formats that do not fit the content.
 */
#include "files/WaveBuilder.h"

namespace fw::test {

// `bytes` must not exceed 4, as shifting a 32-bit value by 32 is undefined. Le(0x1234, 2) gives 34
// 12.
std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

std::string Chunk(const std::string& id, const std::string& body) {
  return ChunkHeader(id, static_cast<std::uint32_t>(body.size())) + body +
         std::string(body.size() % 2, '\0');
}

std::string ChunkHeader(const std::string& id, std::uint32_t length) { return id + Le(length, 4); }

namespace {

std::string FormatFields(int tag, int channels, int rate, int bits) {
  // For 16-bit stereo 2 * 16 / 8 = 4 bytes a frame, so 44100 Hz makes 176400 bytes a second.
  const int block = channels * bits / 8;
  return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) +
         Le(bits, 2);
}

}  // namespace

std::string Format(int tag, int channels, int rate, int bits) {
  return Chunk("fmt ", FormatFields(tag, channels, rate, bits));
}

std::string ExtensibleFormat(int subformat, int channels, int rate, int bits) {
  // The explicit length keeps the zero bytes, the first of which would otherwise end the string.
  const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  // The 22 bytes announced are the valid bits (2), the speaker mask (4) and the GUID (2 + 14).
  return Chunk("fmt ", FormatFields(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(bits, 2) +
                           Le(channels == 2 ? 3 : 4, 4) + Le(subformat, 2) + guidTail);
}

std::string Riff(const std::string& chunks) {
  // The size counts "WAVE" but not the eight bytes before it.
  return Riff(chunks, static_cast<std::uint32_t>(chunks.size() + 4));
}

std::string Riff(const std::string& chunks, std::uint32_t size) {
  return "RIFF" + Le(size, 4) + "WAVE" + chunks;
}

std::string Wave(const std::vector<std::int16_t>& samples, int channels, int rate) {
  std::string data;
  for (std::int16_t s : samples) data += Le(static_cast<std::uint16_t>(s), 2);
  return Riff(Format(1, channels, rate, 16) + Chunk("data", data));
}

std::string RandomBytes(std::size_t count, std::uint32_t seed) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps at 2^32; the top byte is used because the low bits of such a
    // generator repeat soonest.
    seed = seed * 1664525u + 1013904223u;
    out.push_back(static_cast<char>(seed >> 24));
  }
  return out;
}

}  // namespace fw::test
