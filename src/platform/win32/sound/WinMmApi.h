#pragma once

#include <optional>

#include "platform/win32/system/Win32.h"
// after windows.h, which it needs
#include <mmsystem.h>

namespace fw {

// The part of winmm.dll that playing a cue needs, loaded at the first cue from Windows' own
// folder only. Linked in, it would be looked for first beside the executable (it is not one of
// Windows' known DLLs), where a winmm.dll dropped into Downloads would run inside the program.
// Once loaded it stays for the rest of the process: a device that never answered may still call
// into it.
struct WinMmApi {
  // Empty when Windows' own winmm.dll cannot be loaded.
  static std::optional<WinMmApi> Load();

  decltype(&waveOutGetNumDevs) getNumDevs = nullptr;
  decltype(&waveOutOpen) open = nullptr;
  decltype(&waveOutPrepareHeader) prepareHeader = nullptr;
  decltype(&waveOutUnprepareHeader) unprepareHeader = nullptr;
  decltype(&waveOutWrite) write = nullptr;
  decltype(&waveOutReset) reset = nullptr;
  decltype(&waveOutClose) close = nullptr;
};

}  // namespace fw
