#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fw::fault {

// Interleaved stereo 16-bit samples at 44.1 kHz: what the disk audio driver records, and what the
// cue files hold.
using Samples = std::vector<std::int16_t>;

Samples ReadRawRecording(const std::filesystem::path& path);
// The samples of a 16-bit stereo PCM WAVE file; throws std::runtime_error for anything else.
Samples ReadCue(const std::filesystem::path& path);

// How many times the cue starts in the recording: places where its first 50 ms are there
// sample for sample (to within rounding), each counted once however long it then plays.
int CountStarts(const Samples& recording, const Samples& cue);

std::string ReadText(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace fw::fault
