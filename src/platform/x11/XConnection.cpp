#include "platform/x11/XConnection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fw {

namespace {

// Whether a server listens on the local socket of a display named ":N", ":N.S" or "unix:N".
bool LocalServerListens(const std::string& name) {
  const size_t colon = name.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = name.substr(0, colon);
  if (!host.empty() && host != "unix") return false;
  const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::string path = "/tmp/.X11-unix/X" + number;
  // The abstract name first, as Xlib tries it, then the file.
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path + (abstract ? 1 : 0), sizeof address.sun_path - 2);
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool listens = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    if (listens) return true;
  }
  return false;
}

::Display* Open() {
  if (::Display* display = XOpenDisplay(nullptr)) return display;
  const std::string name = XDisplayName(nullptr);
  if (name.empty()) throw std::runtime_error("no X display (DISPLAY is not set)");
  // A server that is there and said no: Xlib has written its reason just before.
  if (LocalServerListens(name))
    throw std::runtime_error("the X display \"" + name +
                             "\" refused the connection: it does not accept this program's "
                             "authorisation (see XAUTHORITY), or takes no more clients");
  throw std::runtime_error("no X display (cannot open \"" + name + "\")");
}

// Our pixels are 0x00RRGGBB in 32 bits, and go to the screen as they are.
void CheckVisual(::Display* display, int screen) {
  const Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  int bits = 0;
  int count = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    XFree(formats);
  }
  if (visual->c_class == TrueColor && (depth == 24 || depth == 32) && bits == 32 &&
      visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff)
    return;
  throw std::runtime_error("the screen of the X display " + std::string(DisplayString(display)) +
                           " has " + std::to_string(depth) +
                           "-bit colour; fakewipe needs 24-bit true colour");
}

XAtoms Intern(::Display* display) {
  // The names of the fields of XAtoms, in their order.
  const char* names[] = {"WM_PROTOCOLS",       "WM_DELETE_WINDOW",   "_MOTIF_WM_HINTS",
                         "_NET_WM_NAME",       "UTF8_STRING",        "_NET_WM_ICON",
                         "_NET_WM_PID",        "_NET_WM_USER_TIME",  "_NET_ACTIVE_WINDOW",
                         "_NET_FRAME_EXTENTS", "FAKEWIPE_TIMESTAMP", "COMPOUND_TEXT",
                         "WM_LOCALE_NAME"};
  // The last two only fill Xlib's cache: it asks for them whenever a title is set.
  Atom atoms[std::size(names)];
  XInternAtoms(display, const_cast<char**>(names), std::size(names), False, atoms);
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5],
          atoms[6], atoms[7], atoms[8], atoms[9], atoms[10]};
}

}  // namespace

XConnection::XConnection() : display_(Open()) {
  ::Display* display = display_.get();
  errors_ = std::make_unique<XErrors>(
      display, [this](unsigned long window) { return windows_.count(window) > 0; });
  // Losing the display (the X server ended or was killed) ends the program at once with status 1
  // and a message of ours on stderr; nothing can be shown any more, and nothing is left to save.
  XSetIOErrorHandler([](::Display* lost) -> int {
    std::fprintf(stderr, "fakewipe: lost the connection to the X display %s\n",
                 DisplayString(lost));
    // Other threads (sound) may still run: leave without running anyone's destructors.
    std::_Exit(1);
  });
  screen_ = DefaultScreen(display);
  root_ = RootWindow(display, screen_);
  CheckVisual(display, screen_);
  visual_ = DefaultVisual(display, screen_);
  depth_ = DefaultDepth(display, screen_);
  atoms_ = Intern(display);
  sharedMemory_ = XShmQueryExtension(display);
  // A held key repeats as presses alone, not as releases and presses, so a held Space is not a
  // stream of clicks.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  XSync(display, False);
  errors_->Raise();
}

Time XConnection::ServerTime(Window window) {
  XChangeProperty(Display(), window, atoms_.timestamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  struct Wanted {
    Window window;
    Atom atom;
  } wanted{window, atoms_.timestamp};
  // The notice of the change comes before the answer to the round trip, unless the window is
  // gone (another client destroyed it): then there is no time to be had, and none is given.
  XSync(Display(), False);
  XEvent event;
  if (!XCheckIfEvent(
          Display(), &event,
          [](::Display*, XEvent* e, XPointer arg) -> Bool {
            const auto* w = reinterpret_cast<const Wanted*>(arg);
            return e->type == PropertyNotify && e->xproperty.window == w->window &&
                   e->xproperty.atom == w->atom;
          },
          reinterpret_cast<XPointer>(&wanted)))
    return CurrentTime;
  return event.xproperty.time;
}

void XConnection::Wait(std::optional<std::chrono::nanoseconds> timeout) {
  // Xlib may hold events it read while we were drawing; then there is nothing to wait for. An
  // error it read meanwhile ends the wait before it begins.
  const bool queued = XEventsQueued(Display(), QueuedAfterFlush) > 0;
  errors_->Raise();
  if (queued) return;
  pollfd fd{ConnectionNumber(Display()), POLLIN, 0};
  if (!timeout) {
    while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
    }
    return;
  }
  if (*timeout <= std::chrono::nanoseconds::zero()) return;
  timespec t{static_cast<time_t>(timeout->count() / 1'000'000'000),
             static_cast<long>(timeout->count() % 1'000'000'000)};
  ppoll(&fd, 1, &t, nullptr);
}

XWindow* XConnection::Find(Window window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second;
}

}  // namespace fw
