#include "platform/win32/sound/WinMmApi.h"

#include <string>

namespace fw {
namespace {

template <class Function>
bool Find(HMODULE module, Function& function, const char* name) {
  // GetProcAddress's FARPROC stands for any function: it is cast back to the one it is.
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  return function != nullptr;
}

}  // namespace

std::optional<WinMmApi> WinMmApi::Load() {
  HMODULE module = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) {
    // Windows 7 without its 2011 loader update knows no LOAD_LIBRARY_SEARCH_SYSTEM32: the full
    // name of the one in the system folder then.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    module = LoadLibraryExW((std::wstring(folder, length) + L"\\winmm.dll").c_str(), nullptr, 0);
  }
  if (!module) return std::nullopt;
  WinMmApi api;
  if (!Find(module, api.getNumDevs, "waveOutGetNumDevs") ||
      !Find(module, api.open, "waveOutOpen") ||
      !Find(module, api.prepareHeader, "waveOutPrepareHeader") ||
      !Find(module, api.unprepareHeader, "waveOutUnprepareHeader") ||
      !Find(module, api.write, "waveOutWrite") || !Find(module, api.reset, "waveOutReset") ||
      !Find(module, api.close, "waveOutClose")) {
    FreeLibrary(module);
    return std::nullopt;
  }
  return api;
}

}  // namespace fw
