#include "ManagedWindow.h"

#include <X11/Xlib.h>
#include <poll.h>

namespace fw::test {
namespace {

bool HasProperty(Display* d, Window w, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                     &data);
  if (data) XFree(data);
  return type != None;
}

}  // namespace

bool AWindowIsManaged(Display* d, std::chrono::milliseconds within) {
  const auto now = std::chrono::steady_clock::now;
  const auto end = now() + within;
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0);
  XStoreName(d, w, "fw_e2e_probe");
  XSelectInput(d, w, PropertyChangeMask);
  XMapWindow(d, w);
  XFlush(d);
  auto again = now() + std::chrono::seconds(2);
  bool managed = false;
  while (now() < end) {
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
    // Woken by the property's change, or by the next look.
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, 20);
  }
  XDestroyWindow(d, w);
  XSync(d, False);
  return managed;
}

}  // namespace fw::test
