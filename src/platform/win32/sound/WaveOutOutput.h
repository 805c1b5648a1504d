#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/win32/sound/WinMmApi.h"
#include "sound/SoundOutput.h"

namespace fw {

// Opens the default sound device through waveOut, in the output's format: empty when the machine
// has none or it cannot be opened. winmm.dll is loaded at the first call. One opener serves the
// process (a SoundOutputOpener): what it opens uses what it loaded, which it never unloads.
class WaveOutOpener {
 public:
  std::unique_ptr<SoundOutput> operator()();

 private:
  std::optional<WinMmApi> api_;
  bool loaded_ = false;
};

// How long the device stays open after a cue: longer than what is queued in it and the system's
// mixer after the last block (a closing device drops that), short enough that it is closed long
// before the show's next cue.
inline constexpr std::chrono::milliseconds kWaveOutLinger{500};

}  // namespace fw
