#include "platform/linux/system/DesktopPlatform.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/linux/sound/DesktopSound.h"
#include "platform/linux/system/Confinement.h"
#include "platform/linux/system/NamedFiles.h"
#include "platform/linux/system/ProcessStart.h"
#include "platform/linux/text/FontEngine.h"
#include "platform/linux/window/CoreErrorBox.h"
#include "platform/linux/window/XWindowSystem.h"
#include "toolkit/Platform.h"

// Xlib's macros come with it: after our own headers.
#include "platform/linux/window/XConnection.h"

namespace fw {

namespace {

using namespace std::chrono_literals;

// Far more than a start-up takes on a loaded machine, traced: the first window is up in well
// under a second.
constexpr auto kWholeStart = 30s;
// A server that takes the connection answers at once; one that does not answer never will.
constexpr auto kConnectLimit = 5s;

// The watch's thread needs next to no stack, and must not take the 8 MiB the others get where
// the address space is small.
constexpr std::size_t kWatchStack = std::size_t{64} << 10;

std::unique_ptr<StartWatch> StartWatchOnSmallStack(const std::string& programName,
                                                   StartWatch::StepHook steps) {
  pthread_attr_t usual, small;
  const bool changed = pthread_getattr_default_np(&usual) == 0 && pthread_attr_init(&small) == 0 &&
                       pthread_attr_setstacksize(&small, kWatchStack) == 0 &&
                       pthread_setattr_default_np(&small) == 0;
  auto watch = std::make_unique<StartWatch>(programName, kWholeStart, std::move(steps));
  if (changed) {
    pthread_setattr_default_np(&usual);
    pthread_attr_destroy(&small);
  }
  return watch;
}

// The program's files are found beside the executable, never through the environment, the
// command line or the current directory: <prefix>/bin/NAME (the built tree) reads
// <prefix>/share/NAME, and <prefix>/games/NAME (a game's place when installed) reads
// <prefix>/share/games/NAME.
std::filesystem::path DataDirectory(const std::string& programName) {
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
  return (directory.filename() == "games" ? share / "games" : share) / programName;
}

}  // namespace

Platform DesktopPlatform(const std::string& programName) {
  return DesktopPlatform(programName, {});
}

Platform DesktopPlatform(const std::string& programName, StartWatch::StepHook steps) {
  if (steps) steps("preparing the process");
  PrepareProcess();
  if (steps) steps("confining the process");
  // Before the first font, sound file or reply of the X server is read.
  ConfineProcess();
  if (steps) steps("starting the watch");
  Platform platform;
  platform.programName = programName;
  platform.startWatch = StartWatchOnSmallStack(programName, std::move(steps));
  platform.startWatch->Step("looking at the files the environment names");
  // stdio, not iostreams: a program with streams sets up all of the C++ library's locale facets
  // as it starts, half a MiB of its pages before the first window.
  for (const std::string& message : LeaveOutUnsafeNamedFiles()) {
    std::fputs((programName + ": " + message + "\n").c_str(), stderr);
    std::fflush(stderr);
  }
  platform.clock = std::make_unique<SteadyClock>();
  platform.textSystem = std::make_unique<FontEngine>(programName);
  // The forms' labels measure their text as soon as they are built: load the font configuration
  // while the display connects.
  platform.textSystem->Preload();
  platform.driveRoot = DataDirectory(programName).native();
  const char* display = std::getenv("DISPLAY");
  platform.startWatch->Step(
      "connecting to the X display \"" + std::string(display ? display : "") + "\"", kConnectLimit);
  try {
    auto windows = std::make_unique<XWindowSystem>(*platform.clock, programName);
    // When our own box cannot be drawn (the fonts failed), the server's fonts can still say why.
    platform.showPlainErrorBox = [&connection = windows->Connection(),
                                  programName](const std::string& message) {
      ShowCoreErrorBox(*connection.Display(), programName, message);
    };
    platform.windowSystem = std::move(windows);
  } catch (const NoTrueColour& e) {
    platform.windowSystemError = e.what();
    platform.showPlainErrorBox = [programName](const std::string& message) {
      ShowCoreErrorBox(programName, message);
    };
  } catch (const std::runtime_error& e) {
    platform.windowSystemError = e.what();
  }
  platform.startWatch->Step("starting the sound");
  platform.media = DesktopSound(programName);
  return platform;
}

void ReportStartFailure(const std::string& programName, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
}

}  // namespace fw
