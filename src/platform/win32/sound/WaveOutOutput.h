#pragma once

#include <chrono>
#include <memory>

#include "sound/SoundOutput.h"

namespace fw {

// The default sound device through waveOut, in the output's format: empty when the machine has
// none or it cannot be opened. Usable as a SoundOutputOpener.
std::unique_ptr<SoundOutput> OpenWaveOut();

// How long the device stays open after a cue: longer than what is queued in it and the system's
// mixer after the last block (a closing device drops that), short enough that it is closed long
// before the show's next cue.
inline constexpr std::chrono::milliseconds kWaveOutLinger{500};

}  // namespace fw
