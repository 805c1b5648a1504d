// Waits until a window manager really manages windows: maps a small window of its own and waits
// for the WM_STATE property that a window manager puts on every window it has taken over (naming
// itself the window manager comes earlier, while it still reads its settings). A window mapped in
// that while may never be taken over, so the probe maps its window again every 2 s until one is.
// Exits 0 once a window is managed, 1 when none is within the given seconds (default 20).
//
//   fw_e2e_probe [SECONDS]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

bool HasProperty(Display* d, Window w, Atom property) {
  Atom type = None;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                     &data);
  if (data) XFree(data);
  return type != None;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 20;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "fw_e2e_probe: cannot open the display\n");
    return 1;
  }
  Atom wmState = XInternAtom(d, "WM_STATE", False);
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0);
  XStoreName(d, w, "fw_e2e_probe");
  XSelectInput(d, w, PropertyChangeMask);
  XMapWindow(d, w);
  XFlush(d);
  const auto now = std::chrono::steady_clock::now;
  const auto end = now() + std::chrono::duration<double>(seconds);
  auto again = now() + std::chrono::seconds(2);
  bool managed = false;
  while (!managed && now() < end) {
    if (now() >= again) {
      XUnmapWindow(d, w);
      XMapWindow(d, w);
      XFlush(d);
      again = now() + std::chrono::seconds(2);
    }
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
    managed = HasProperty(d, w, wmState);
    if (managed) break;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, 20);
  }
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  if (!managed) std::fprintf(stderr, "fw_e2e_probe: no window manager took a window\n");
  return managed ? 0 : 1;
}
