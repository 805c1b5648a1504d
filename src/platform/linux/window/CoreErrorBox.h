#pragma once

#include <string>

namespace fw {

// Shows `message` in a small box captioned `programName`, drawn with the X server's own fonts and
// colours, for a screen on which our windows cannot be drawn, and returns once the user has
// dismissed it (OK, Enter, Space, Escape or the window manager's close). Nothing when there is no
// display to show it on.
void ShowCoreErrorBox(const std::string& programName, const std::string& message);

}  // namespace fw
