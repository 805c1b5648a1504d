#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Samples.h"
#include "files/WavFile.h"

namespace fw::fault {

using test::ReadBytes;
using test::Samples;
using test::WriteBytes;

Samples ReadRawRecording(const std::filesystem::path& path);
// The samples of a 16-bit stereo PCM WAVE file; throws std::runtime_error for anything else.
Samples ReadCue(const std::filesystem::path& path);

// How many times the cue starts in the recording: places where its first 50 ms are there
// sample for sample (to within rounding), each counted once however long it then plays.
int CountStarts(const Samples& recording, const Samples& cue);

}  // namespace fw::fault
