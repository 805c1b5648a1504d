#pragma once

#include <string>

#include "sound/DecodedWave.h"
#include "toolkit/EMCIDeviceError.h"

namespace fw {

// The error for a sound file that cannot be opened: it names the file once, then the reason.
EMCIDeviceError CannotOpen(const std::string& path, const std::string& reason);

// Reads a PCM WAVE file (integer samples of 8, 16, 24 or 32 bits, mono or stereo, at any rate)
// into the output's format. Anything else, and any chunk that claims more bytes than the file
// has, is an EMCIDeviceError that names the file and says what is wrong with it in plain words.
DecodedWave ReadWave(const std::string& path);

}  // namespace fw
