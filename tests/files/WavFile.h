#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fw::test {

// A 16-bit PCM WAVE file as the tests see it; read independently of the code under test.
struct WavFile {
  int format = 0;  // 1 is PCM
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;  // interleaved

  double Seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
};

// Throws std::runtime_error when the file is not a RIFF WAVE file with "fmt " and "data" chunks.
WavFile ReadWav(const std::filesystem::path& path);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace fw::test
