#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/win32/sound/WaveOutOutput.h"
#include "platform/win32/system/Confinement.h"
#include "platform/win32/system/Utf16.h"
#include "platform/win32/system/Win32.h"
#include "platform/win32/text/GdiTextSystem.h"
#include "platform/win32/window/Win32WindowSystem.h"
#include "sound/DesktopMediaSystem.h"
#include "toolkit/Platform.h"

namespace fw {

namespace {

// The program's files are found beside the executable, never through the current directory, the
// registry or the environment: <folder>\NAME.exe reads <folder>\d\... The path stays wide all
// the way, so any folder name works whatever the ANSI code page.
std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) throw std::runtime_error("Cannot find the program's own location");
    if (n < path.size()) {
      path.resize(n);
      return Narrow(std::wstring_view(path).substr(0, path.find_last_of(L"\\/")));
    }
    path.resize(path.size() * 2);
  }
}

// Windows' own box needs no window of ours: it shows what stops the program before there is any,
// or when ours cannot be made. A window program's stderr is seen only where it was redirected.
void ShowMessageBox(const std::string& programName, const std::string& message) {
  MessageBoxW(nullptr, Widen(message).c_str(), Widen(programName).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// DLLs loaded from now on come from Windows' own folder, never from the program's (Downloads,
// where anything may lie beside it) or the current one. Windows 7 has it only with its 2011
// loader update, so it is looked up rather than linked.
void RestrictDllSearch() {
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto set = reinterpret_cast<SetDirectories>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

Platform DesktopPlatform(const std::string& programName) {
  RestrictDllSearch();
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
    platform.showPlainErrorBox = [programName](const std::string& message) {
      ShowMessageBox(programName, message);
    };
  }
  platform.media = std::make_unique<DesktopMediaSystem>(WaveOutOpener(), kWaveOutLinger);
  return platform;
}

void ReportStartFailure(const std::string& programName, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
  ShowMessageBox(programName, message);
}

}  // namespace fw
