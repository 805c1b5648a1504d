// The least a window can cost: raw Xlib, one window the warning window's size at its place, a
// line of text in the server's default font, redrawn on every exposure. The floor of start-up.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "fw_floor: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 300, 169, 481, 372, 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "fw_floor");
  XClassHint hint{const_cast<char*>("fw_floor"), const_cast<char*>("fw_floor")};
  XSetClassHint(display, window, &hint);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, BlackPixel(display, screen));
  const char text[] = "30";
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XDrawString(display, window, gc, 192, 116, text, static_cast<int>(std::strlen(text)));
      XFlush(display);
    }
  }
}
