#include "platform/linux/window/XConnection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/window/MonitorChoice.h"
#include "platform/linux/window/ResourceDpi.h"
#include "platform/linux/window/VisualChoice.h"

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

// Whether this process has no descriptor left for a connection.
bool OutOfDescriptors() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  return errno == EMFILE || errno == ENFILE;
}

// The screen a display name asks for (":N.S"), with the name without it; nothing when it names
// none.
std::optional<std::pair<std::string, std::string>> ScreenPart(const std::string& name) {
  const size_t colon = name.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const size_t dot = name.find('.', colon);
  if (dot == std::string::npos || dot + 1 == name.size()) return std::nullopt;
  return std::pair{name.substr(0, dot), name.substr(dot + 1)};
}

// Xlib refuses a screen the server does not have as it refuses an authorisation: the server
// itself, asked without the screen, tells them apart.
std::optional<int> ScreensWithout(const std::string& name) {
  ::Display* display = XOpenDisplay(name.c_str());
  if (!display) return std::nullopt;
  const int screens = ScreenCount(display);
  XCloseDisplay(display);
  return screens;
}

::Display* Open() {
  if (::Display* display = XOpenDisplay(nullptr)) return display;
  const std::string name = XDisplayName(nullptr);
  if (name.empty()) throw std::runtime_error("no X display (DISPLAY is not set)");
  if (OutOfDescriptors())
    throw std::runtime_error("cannot connect to the X display \"" + name +
                             "\": too many open files");
  if (const auto screen = ScreenPart(name)) {
    if (const std::optional<int> screens = ScreensWithout(screen->first))
      throw std::runtime_error("the X display \"" + name + "\" has no screen " + screen->second +
                               " (it has " + std::to_string(*screens) +
                               (*screens == 1 ? " screen)" : " screens)"));
  }
  // A server that is there and said no: Xlib has written its reason just before.
  if (LocalServerListens(name))
    throw std::runtime_error("the X display \"" + name +
                             "\" refused the connection: it does not accept this program's "
                             "authorisation (see XAUTHORITY), or takes no more clients");
  throw std::runtime_error("no X display (cannot open \"" + name + "\")");
}

int BitsPerPixel(::Display* display, int depth) {
  int bits = 0;
  int count = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    XFree(formats);
  }
  return bits;
}

// The monitors by RandR (1.5's, which also hold those set by hand), none without it.
std::vector<MonitorOption> Monitors(::Display* display, int screen) {
  std::vector<MonitorOption> options;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor) ||
      (major == 1 && minor < 5))
    return options;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
  for (int i = 0; i < count; ++i)
    options.push_back(
        {TRect::FromSize(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height),
         monitors[i].primary != 0});
  if (monitors) XRRFreeMonitors(monitors);
  return options;
}

// The program's own property for reading the server's time: its name in capitals.
std::string TimestampName(const std::string& programName) {
  std::string name;
  for (const char c : programName)
    name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return name + "_TIMESTAMP";
}

XAtoms Intern(::Display* display, const std::string& programName) {
  const std::string timestamp = TimestampName(programName);
  // The names of the fields of XAtoms, in their order.
  const char* names[] = {"WM_PROTOCOLS",       "WM_DELETE_WINDOW",  "_MOTIF_WM_HINTS",
                         "_NET_WM_NAME",       "UTF8_STRING",       "_NET_WM_ICON",
                         "_NET_WM_PID",        "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW",
                         "_NET_FRAME_EXTENTS", timestamp.c_str(),   "_NET_SUPPORTED",
                         "WM_STATE",           "COMPOUND_TEXT",     "WM_LOCALE_NAME"};
  Atom atoms[std::size(names)];
  XInternAtoms(display, const_cast<char**>(names), std::size(names), False, atoms);
  return {atoms[0], atoms[1], atoms[2],  atoms[3],  atoms[4],  atoms[5],  atoms[6], atoms[7],
          atoms[8], atoms[9], atoms[10], atoms[11], atoms[12], atoms[13], atoms[14]};
}

}  // namespace

XConnection::Drawing XConnection::ChooseDrawing(::Display* display,
                                                const std::string& programName) {
  const int screen = DefaultScreen(display);
  XVisualInfo wanted{};
  wanted.screen = screen;
  int count = 0;
  XVisualInfo* infos = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
  const VisualID defaultId = XVisualIDFromVisual(DefaultVisual(display, screen));
  std::vector<VisualOption> options;
  for (int i = 0; i < count; ++i)
    options.push_back(
        {infos[i].c_class, infos[i].depth, static_cast<std::uint32_t>(infos[i].red_mask),
         static_cast<std::uint32_t>(infos[i].green_mask),
         static_cast<std::uint32_t>(infos[i].blue_mask), infos[i].visualid == defaultId});
  const std::optional<std::size_t> chosen = ChooseVisual(options);
  const XVisualInfo info = chosen ? infos[*chosen] : XVisualInfo{};
  if (infos) XFree(infos);
  if (!chosen)
    throw NoTrueColour("the screen of the X display " + std::string(DisplayString(display)) +
                       " has " + std::to_string(DefaultDepth(display, screen)) +
                       "-bit colour and no true-colour visual; " + programName +
                       " needs a true-colour screen (16, 24 or 30 bits, for instance)");
  return {info.visual, info.depth,
          PixelFormat(static_cast<std::uint32_t>(info.red_mask),
                      static_cast<std::uint32_t>(info.green_mask),
                      static_cast<std::uint32_t>(info.blue_mask), info.depth,
                      BitsPerPixel(display, info.depth))};
}

XConnection::XConnection(std::string programName)
    : programName_(std::move(programName)),
      display_(Open()),
      screen_(DefaultScreen(display_.get())),
      root_(RootWindow(display_.get(), screen_)),
      drawing_(ChooseDrawing(display_.get(), programName_)) {
  ::Display* display = display_.get();
  errors_ = std::make_unique<XErrors>(
      display, [this](unsigned long window) { return windows_.count(window) > 0; });
  // Losing the display (the X server ended or was killed) ends the program at once with status 1
  // and a message of ours on stderr; nothing can be shown any more, and nothing is left to save.
  // Xlib's own handler only adds its words to ours; the exit handler is where it would exit.
  XSetIOErrorHandler([](::Display*) { return 0; });
  XSetIOErrorExitHandler(
      display,
      [](::Display* lost, void* name) {
        std::fprintf(stderr, "%s: lost the connection to the X display %s\n",
                     static_cast<const std::string*>(name)->c_str(), DisplayString(lost));
        // Other threads (sound) may still run: leave without running anyone's destructors.
        std::_Exit(1);
      },
      const_cast<std::string*>(&programName_));
  // A visual other than the default one needs a colour map of its own.
  ownColormap_ = drawing_.visual != DefaultVisual(display, screen_);
  colormap_ = ownColormap_ ? XCreateColormap(display, root_, drawing_.visual, AllocNone)
                           : DefaultColormap(display, screen_);
  primary_ = ChooseMonitor(Monitors(display, screen_),
                           {0, 0, DisplayWidth(display, screen_), DisplayHeight(display, screen_)});
  const char* resources = XResourceManagerString(display);
  dpi_ = ResourceDpi(resources ? resources : "");
  scale_ = PixelScale(dpi_);
  atoms_ = Intern(display, programName_);
  sharedMemory_ = XShmQueryExtension(display);
  // A held key repeats as presses alone, not as releases and presses, so a held Space is not a
  // stream of clicks.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  XSync(display, False);
  errors_->Raise();
}

XConnection::~XConnection() {
  if (ownColormap_) XFreeColormap(Display(), colormap_);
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

bool XConnection::WindowManagerSupports(Atom atom) const {
  const std::vector<long> atoms = Property32(root_, atoms_.netSupported, XA_ATOM, 1024);
  return std::find(atoms.begin(), atoms.end(), static_cast<long>(atom)) != atoms.end();
}

std::vector<long> XConnection::Property32(Window window, Atom property, Atom type,
                                          long most) const {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(Display(), window, property, 0, most, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

XWindow* XConnection::Find(Window window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second;
}

}  // namespace fw
