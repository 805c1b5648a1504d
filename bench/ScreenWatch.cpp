/*
 * Listens on its own X connection for windows being created, mapped and unmapped and for damage to
 * the root window. The constructor makes the subscriptions, and Next turns the queued X events
 * into time-stamped ScreenEvents, also subscribing to each new top-level window as it appears.
 * Title can then be asked about a window that Next reported.
 */
#include "ScreenWatch.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <stdexcept>

namespace bench {
namespace {

// Windows come and go under us; a request on one already gone is not an error here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

ScreenWatch::ScreenWatch() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) throw std::runtime_error("cannot open the display");
  int error = 0;
  if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
    XCloseDisplay(display_);
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  // Xlib's default handler ends the process on a protocol error. The handler is shared by all
  // connections in the process.
  XSetErrorHandler(IgnoreErrors);
  root_ = DefaultRootWindow(display_);
  XSelectInput(display_, root_, SubstructureNotifyMask);
  damage_ = XDamageCreate(display_, root_, XDamageReportRawRectangles);
  // Waits until the server has handled the subscriptions, so a program started after this cannot
  // draw unseen.
  XSync(display_, False);
}

ScreenWatch::~ScreenWatch() {
  XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

std::optional<ScreenEvent> ScreenWatch::Next(Clock::time_point until) {
  for (;;) {
    // Events already read into Xlib's queue do not make the socket readable, so the queue is
    // emptied before poll.
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      const Clock::time_point at = Clock::now();
      if (event.type == damageEvent_ + XDamageNotify)
        return ScreenEvent{ScreenEvent::Kind::Damage, at};
      if (event.type == CreateNotify && event.xcreatewindow.parent == root_) {
        // A window manager moves new windows into frames; follow the window itself.
        XSelectInput(display_, event.xcreatewindow.window, StructureNotifyMask);
      } else if (event.type == MapNotify) {
        return ScreenEvent{ScreenEvent::Kind::Map, at, event.xmap.window};
      } else if (event.type == UnmapNotify) {
        return ScreenEvent{ScreenEvent::Kind::Unmap, at, event.xunmap.window};
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // Milliseconds were truncated, so 3.7 left became 3; adding one waits 4 and does not wake
    // before until.
    poll(&fd, 1, static_cast<int>(left.count()) + 1);
  }
}

std::string ScreenWatch::Title(Window window) {
  Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length is in 32-bit units, so at most 4096 bytes of title are read. A window already gone
  // makes the call fail and leaves the title empty.
  if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

}  // namespace bench
