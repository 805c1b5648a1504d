/*
 * Loads a WAVE file whole and walks its chunks by their declared lengths until the samples turn
 * up; what lies after them is not looked at, and the format tag is passed on unchecked for the
 * caller to judge.
 */
#include "files/WavFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "files/Samples.h"

namespace fw::test {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

WavFile ReadWav(const std::filesystem::path& path) {
  const std::string bytes = ReadBytes(path);
  if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    throw std::runtime_error("not RIFF WAVE");
  }
  WavFile wav;
  bool have_format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t length = ReadLittle(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      wav.format = static_cast<int>(ReadLittle(bytes, body, 2));
      // The byte rate at offset 8 and the frame size at 12 are skipped; the bits per sample follow
      // at 14.
      wav.channels = static_cast<int>(ReadLittle(bytes, body + 2, 2));
      wav.rate = static_cast<int>(ReadLittle(bytes, body + 4, 4));
      wav.bits = static_cast<int>(ReadLittle(bytes, body + 14, 2));
      have_format = true;
    } else if (id == "data") {
      // Zero channels are refused too: Seconds() divides by them.
      if (!have_format || wav.bits != 16 || wav.channels == 0) {
        throw std::runtime_error("data before a 16-bit format");
      }
      wav.samples = ReadSamples(bytes, body, length);
      return wav;
    }
    // Chunks start at even offsets, and the pad byte is not in the length: 5 bytes from 20 put the
    // next chunk at 26.
    at = body + length + (length & 1);
  }
  throw std::runtime_error("no data chunk");
}

}  // namespace fw::test
