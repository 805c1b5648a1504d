/*
 * Checks that a sound file can be opened for reading and hands back a device whose playback does
 * nothing.
 */
#include "platform/win32/StandInMedia.h"

#include "platform/EMCIDeviceError.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32.h"

namespace fw {

namespace {

class SilentDevice final : public MediaDevice {
 public:
  void Play() override {}
};

}  // namespace

std::unique_ptr<MediaDevice> StandInMedia::Open(const std::string& path) {
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    throw EMCIDeviceError("Cannot open sound file \"" + path + "\": no such file");
  // Opening was the whole check; the device keeps no hold on the file.
  CloseHandle(file);
  return std::make_unique<SilentDevice>();
}

}  // namespace fw
