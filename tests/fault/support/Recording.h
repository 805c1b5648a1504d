#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Samples.h"
#include "files/WavFile.h"

namespace fw::fault {

using test::ReadBytes;
using test::WriteBytes;

using test::Samples;

Samples ReadRawRecording(const std::filesystem::path& path);
// The samples of a 16-bit stereo PCM WAVE file; throws std::runtime_error for anything else.
Samples ReadCue(const std::filesystem::path& path);

// How many times the cue plays to its end in the recording: places where the last 50 ms of its
// sound are there sample for sample (to within rounding). Its start is no measure: a stream that
// starts on a running sink is mixed in at once by rewriting what the sink already rendered, so
// the sink's monitor misses its first milliseconds, and a stopped program leaves a gap after them.
int CountEndings(const Samples& recording, const Samples& cue);

// Waits until the recording at `raw`, still being made, holds the end of the cue in `wav`;
// throws std::runtime_error when it does not within `limit`.
void AwaitCue(const std::filesystem::path& raw, const std::filesystem::path& wav,
              std::chrono::milliseconds limit);

}  // namespace fw::fault
