// Waits until a window manager really manages windows (see tests/tools/ManagedWindow.h).
// Exits 0 once a window is managed, 1 when none is within the given seconds (default 20).
//
//   fw_e2e_probe [SECONDS]

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ManagedWindow.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "fw_e2e_probe: cannot open the display\n");
    return 1;
  }
  const bool managed =
      fw::test::AWindowIsManaged(d, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::duration<double>(seconds)));
  XCloseDisplay(d);
  if (!managed) std::fprintf(stderr, "fw_e2e_probe: no window manager took a window\n");
  return managed ? 0 : 1;
}
