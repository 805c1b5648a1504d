#pragma once

#include <string>

// Xlib's display, without Xlib's macros.
typedef struct _XDisplay Display;  // NOLINT: as Xlib declares it

namespace fw {

// Shows `message` in a small box captioned `programName`, drawn with the X server's own fonts and
// colours, for a screen on which our windows cannot be drawn, and returns once the user has
// dismissed it (OK, Enter, Space, Escape or the window manager's close). Nothing when there is no
// display to show it on.
void ShowCoreErrorBox(const std::string& programName, const std::string& message);
// The same on a connection already open: where our windows are up but our text cannot be drawn
// (a second connection may be one descriptor more than the process has left).
void ShowCoreErrorBox(Display& display, const std::string& programName, const std::string& message);

}  // namespace fw
