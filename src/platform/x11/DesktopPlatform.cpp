#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/Platform.h"
#include "platform/sound/SdlMediaSystem.h"
#include "platform/text/FontEngine.h"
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

// Settings of the whole process that SDL reads as its sound starts. They go in the environment,
// so this comes before any other thread starts.
void PrepareSdlSound() {
  // SDL would catch SIGINT and SIGTERM for an event loop we do not run, and the program would
  // no longer end on them.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
  // SDL connects to the session bus as it starts. Where none runs, libdbus would launch one with
  // dbus-launch: a daemon that outlives the show and writes under ~/.dbus. With no bus to be
  // found, name an address that reaches none instead.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  if (!(runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored)))
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace

Platform DesktopPlatform() {
  PrepareSdlSound();
  Platform platform;
  platform.clock = std::make_unique<SteadyClock>();
  platform.fonts = std::make_unique<FontEngine>();
  // The forms' labels measure their text as soon as they are built: load the font configuration
  // while the display connects.
  platform.fonts->Preload();
  platform.driveRoot = DataDirectory();
  try {
    platform.windows = std::make_unique<XWindowSystem>(*platform.clock);
  } catch (const std::runtime_error& e) {
    platform.windowsError = e.what();
  }
  platform.media = std::make_unique<SdlMediaSystem>();
  return platform;
}

}  // namespace fw
