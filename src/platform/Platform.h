#pragma once

#include <filesystem>
#include <memory>

#include "platform/Clock.h"
#include "platform/MediaSystem.h"
#include "platform/WindowSystem.h"
#include "platform/text/FontEngine.h"

namespace fw {

// What an application runs on. Any part may be missing where the machine has none (no display:
// `windows` is empty, and `windowsError` says why).
struct Platform {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<FontEngine> fonts;
  std::unique_ptr<MediaSystem> media;
  std::unique_ptr<WindowSystem> windows;
  std::string windowsError;
  // Where the drive letters of the program's fixed file names are: "D:\x" is driveRoot/d/x.
  std::filesystem::path driveRoot;
};

// The real desktop: SDL windows, sound on its sound server, the steady clock, files beside the executable.
Platform DesktopPlatform();

}  // namespace fw
