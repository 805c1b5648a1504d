#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/Platform.h"
#include "platform/sound/DesktopMediaSystem.h"
#include "platform/text/FontEngine.h"
#include "platform/x11/CoreMessageBox.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XWindowSystem.h"

namespace fw {

namespace {

// The program's files are found beside the executable, never through the environment, the
// command line or the current directory: <prefix>/bin/fakewipe reads <prefix>/share/fakewipe.
std::filesystem::path DataDirectory() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) throw std::runtime_error("Cannot find the program's own location");
  path[n] = '\0';
  return std::filesystem::path(path).parent_path().parent_path() / "share" / "fakewipe";
}

}  // namespace

Platform DesktopPlatform() {
  Platform platform;
  platform.clock = std::make_unique<SteadyClock>();
  platform.fonts = std::make_unique<FontEngine>();
  // The forms' labels measure their text as soon as they are built: load the font configuration
  // while the display connects.
  platform.fonts->Preload();
  platform.driveRoot = DataDirectory();
  try {
    platform.windows = std::make_unique<XWindowSystem>(*platform.clock);
  } catch (const NoTrueColour& e) {
    platform.windowsError = e.what();
    platform.showPlainMessage = ShowCoreMessage;
  } catch (const std::runtime_error& e) {
    platform.windowsError = e.what();
  }
  platform.media = std::make_unique<DesktopMediaSystem>();
  return platform;
}

}  // namespace fw
