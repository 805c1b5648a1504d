#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/Clock.h"
#include "toolkit/MediaSystem.h"
#include "toolkit/StartWatch.h"
#include "toolkit/TextSystem.h"
#include "toolkit/WindowSystem.h"

namespace fw {

// What an application runs on. Any part may be missing where the machine has none (no display:
// `windowSystem` is empty, and `windowSystemError` says why).
struct Platform {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<TextSystem> textSystem;
  std::unique_ptr<MediaSystem> media;
  std::unique_ptr<WindowSystem> windowSystem;
  std::string windowSystemError;
  // Where there are no windows of ours, or our error box cannot be drawn, but the display can
  // still show a plain message (a screen we cannot draw on, text that failed): shows it and
  // returns once it is dismissed.
  std::function<void(const std::string&)> showPlainErrorBox;
  // Where the drive letters of the program's fixed file names are: "D:\x" is driveRoot/d/x. In
  // UTF-8, as the system writes it (with its own separators).
  std::string driveRoot;
  // The program's name as the desktop shows it: its window class, its sound client, the caption
  // of its error box and the prefix of its messages.
  std::string programName;
  // Ends a start-up that does not come to its first window in time; none in the tests.
  std::unique_ptr<StartWatch> startWatch;
};

// The real desktop for the program `programName`: windows on the X display, sound, the steady
// clock, files beside the program.
Platform DesktopPlatform(const std::string& programName);

// Says why the program could not even start, before there is a platform to show it on: on
// stderr, and where a window program has no stderr to be seen (Windows), in a message box too.
void ReportStartFailure(const std::string& programName, const std::string& message);

}  // namespace fw
