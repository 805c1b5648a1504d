#include <filesystem>
#include <stdexcept>
#include <string>

#include "toolkit/Platform.h"
#include "sound/DesktopMediaSystem.h"
#include "platform/win32/system/Confinement.h"
#include "platform/win32/system/Win32.h"
#include "platform/win32/window/Win32WindowSystem.h"
#include "platform/win32/sound/WaveOutOutput.h"
#include "platform/win32/text/GdiTextSystem.h"

namespace fw {

namespace {

// The program's files are found beside the executable, never through the current directory, the
// registry or the environment: <folder>\NAME.exe reads <folder>\d\... The path stays wide all
// the way, so any folder name works whatever the ANSI code page.
std::filesystem::path ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) throw std::runtime_error("Cannot find the program's own location");
    if (n < path.size()) {
      path.resize(n);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

Platform DesktopPlatform(const std::string& programName) {
  // Before the first font, sound file or window is made.
  ConfineProcess();
  Platform platform;
  platform.programName = programName;
  platform.clock = std::make_unique<SteadyClock>();
  platform.textSystem = std::make_unique<GdiTextSystem>();
  platform.textSystem->Preload();
  platform.driveRoot = ProgramFolder();
  try {
    platform.windowSystem = std::make_unique<Win32WindowSystem>(*platform.clock, programName);
  } catch (const std::runtime_error& e) {
    platform.windowSystemError = e.what();
  }
  platform.media = std::make_unique<DesktopMediaSystem>(OpenWaveOut, kWaveOutLinger);
  return platform;
}

}  // namespace fw
