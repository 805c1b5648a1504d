#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/linux/system/Confinement.h"
#include "platform/linux/system/ProcessStart.h"
#include "platform/linux/text/FontEngine.h"
#include "platform/linux/window/CoreErrorBox.h"
#include "platform/linux/window/XWindowSystem.h"
#include "sound/DesktopMediaSystem.h"
#include "toolkit/Platform.h"

// Xlib's macros come with it: after our own headers.
#include "platform/linux/window/XConnection.h"

namespace fw {

namespace {

// The program's files are found beside the executable, never through the environment, the
// command line or the current directory: <prefix>/bin/fakewipe (the built tree) reads
// <prefix>/share/fakewipe, and <prefix>/games/fakewipe (a game's place when installed) reads
// <prefix>/share/games/fakewipe.
std::filesystem::path DataDirectory() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) {
      throw std::runtime_error(
          std::string("Cannot find the program's own location through /proc/self/exe: ") +
          std::strerror(errno));
    }
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      break;
    }
    path.resize(path.size() * 2);  // cut short: read it again into more room
  }
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  const std::filesystem::path share = directory.parent_path() / "share";
  return (directory.filename() == "games" ? share / "games" : share) / "fakewipe";
}

}  // namespace

Platform DesktopPlatform() {
  PrepareProcess();
  // Before the first font, sound file or reply of the X server is read.
  ConfineProcess();
  Platform platform;
  platform.clock = std::make_unique<SteadyClock>();
  platform.textSystem = std::make_unique<FontEngine>();
  // The forms' labels measure their text as soon as they are built: load the font configuration
  // while the display connects.
  platform.textSystem->Preload();
  platform.driveRoot = DataDirectory();
  try {
    auto windows = std::make_unique<XWindowSystem>(*platform.clock);
    // When our own box cannot be drawn (the fonts failed), the server's fonts can still say why.
    platform.showPlainErrorBox = [&connection = windows->Connection()](const std::string& message) {
      ShowCoreErrorBox(*connection.Display(), message);
    };
    platform.windowSystem = std::move(windows);
  } catch (const NoTrueColour& e) {
    platform.windowSystemError = e.what();
    platform.showPlainErrorBox = [](const std::string& message) { ShowCoreErrorBox(message); };
  } catch (const std::runtime_error& e) {
    platform.windowSystemError = e.what();
  }
  platform.media = std::make_unique<DesktopMediaSystem>();
  return platform;
}

}  // namespace fw
