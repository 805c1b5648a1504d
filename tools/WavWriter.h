#pragma once

#include <filesystem>

#include "Signal.h"

namespace fw::synth {

// Writes the sound as a 16-bit PCM stereo RIFF WAVE file at kSampleRate; throws
// std::runtime_error naming the file when it cannot.
void WriteWav(const std::filesystem::path& path, const Stereo& sound);

}  // namespace fw::synth
