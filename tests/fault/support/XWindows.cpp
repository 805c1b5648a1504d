/*
 * Looks at and acts on other programs' windows over a separate Xlib connection. List walks the
 * window tree from the root and builds an XWindow from each window's properties and geometry, and
 * Find searches that list anew at each call, so results are snapshots that may be out of date at
 * once. Failed requests are expected: the error handler swallows them and the helpers report them
 * as empty values. Calls that change a window end with XSync, so the server has handled them on
 * return.
 */
#include "support/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include "ManagedWindow.h"

namespace fw::fault {

// A box of 97 x 25 at 252,266 reads "97x25+252+266"; a negative offset keeps its sign after the
// plus, as in "+-5".
std::string ToString(const Box& box) {
  return std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
         std::to_string(box.left) + "+" + std::to_string(box.top);
}

namespace {

// Windows come and go while we look; a request about one that has just gone is no failure.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Nothing is returned when the window is gone or lacks the property. The length limit counts
// 32-bit units, so up to 256 KiB are read.
std::optional<std::vector<unsigned char>> Property(Display* display, Window window,
                                                   const char* name, Atom type) {
  Atom atom = XInternAtom(display, name, False);
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atom, 0, 1 << 16, False, type, &actualType, &format,
                         &count, &after, &data) != Success ||
      actualType == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  // Xlib hands over 32-bit items as longs, whatever the size of a long: three of them take 24
  // bytes where a long has 8, not 12.
  const std::size_t bytes = count * (format == 32 ? sizeof(long) : format / 8);
  std::vector<unsigned char> value(data, data + bytes);
  XFree(data);
  return value;
}

std::optional<long> CardinalProperty(Display* display, Window window, const char* name) {
  auto value = Property(display, window, name, XA_CARDINAL);
  // A property of another type comes back with no items, and the size check keeps that from being
  // read as a number.
  if (!value || value->size() < sizeof(long)) return std::nullopt;
  return *reinterpret_cast<const long*>(value->data());
}

std::string Title(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (auto name = Property(display, window, "_NET_WM_NAME", utf8))
    return std::string(name->begin(), name->end());
  if (auto name = Property(display, window, "WM_NAME", AnyPropertyType))
    return std::string(name->begin(), name->end());
  return "";
}

std::optional<Box> RootBox(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is the frame for a managed
  // window, so the window's own origin is translated to the root instead.
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return std::nullopt;
  return Box{x, y, attributes.width, attributes.height};
}

}  // namespace

XWindows::XWindows(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (!display_) throw std::runtime_error("cannot open display " + display);
  // The handler holds for the whole process, not just this connection. Xlib's default one would
  // end the test program on the first request for a vanished window.
  XSetErrorHandler(IgnoreErrors);
}

XWindows::~XWindows() { XCloseDisplay(display_); }

std::vector<XWindow> XWindows::List(pid_t pid) const {
  std::vector<XWindow> found;
  Window root = DefaultRootWindow(display_);
  // Counts the root's children, so all windows inside one frame share its number: a client in the
  // third child from the back gets 3.
  int order = 0;
  // The root's children are in stacking order, back first; a managed client sits inside a frame.
  std::function<void(Window, Window, int)> visit = [&](Window window, Window top, int depth) {
    Window parent = 0, rootReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) return;
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    for (Window child : list) {
      Window frame = depth == 0 ? child : top;
      if (depth == 0) ++order;
      auto owner = CardinalProperty(display_, child, "_NET_WM_PID");
      // A window that matches is not searched further. Any other is descended into, down to four
      // levels below the root, with the root's child passed along as the frame.
      if (owner && (pid == 0 || *owner == pid)) {
        XWindowAttributes attributes;
        auto client = RootBox(display_, child);
        auto outer = RootBox(display_, frame);
        if (client && outer && XGetWindowAttributes(display_, child, &attributes)) {
          found.push_back(XWindow{child, static_cast<pid_t>(*owner), Title(display_, child),
                                  attributes.map_state == IsViewable, *client, *outer, order});
        }
      } else if (depth < 3) {
        visit(child, frame, depth + 1);
      }
    }
  };
  visit(root, root, 0);
  return found;
}

std::optional<XWindow> XWindows::Find(const std::string& title, pid_t pid) const {
  // The list runs from back to front, so of several windows with the same title the rearmost is
  // returned.
  for (XWindow& window : List(pid))
    if (window.title == title) return window;
  return std::nullopt;
}

std::vector<unsigned long> XWindows::Pixels(unsigned long window, const Box& area) const {
  // The area is relative to the window. XGetImage fails for a window that is not viewable or an
  // area reaching outside it, and the result is then empty. Otherwise pixel x,y is at y * width +
  // x: 1,2 in an area 4 wide is at 9.
  XImage* image =
      XGetImage(display_, window, area.left, area.top, area.width, area.height, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<unsigned long> pixels;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

unsigned long XWindows::OpenFocusedWindow(const Box& where) {
  Window root = DefaultRootWindow(display_);
  Window window = XCreateSimpleWindow(display_, root, where.left, where.top, where.width,
                                      where.height, 0, 0, WhitePixel(display_, 0));
  XMapRaised(display_, window);
  XSync(display_, False);
  // Asks again every 10 ms until the focus arrives, for about five seconds at least, since the
  // window manager acts in its own time and may not know the window yet.
  for (int i = 0; i < 500 && FocusedWindow() != window; ++i) {
    // A pager's request (source 2): window managers grant it without focus-stealing checks.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the root with the substructure masks, because that is where a window manager listens
    // for such requests.
    XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
    usleep(10000);
  }
  if (FocusedWindow() != window) throw std::runtime_error("the window manager gave no focus");
  return window;
}

void XWindows::Destroy(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XWindows::Unmap(unsigned long window) {
  XUnmapWindow(display_, window);
  XSync(display_, False);
}

// The answer may also be None or PointerRoot, which match no real window, so comparing it with a
// window's id is enough.
unsigned long XWindows::FocusedWindow() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

bool XWindows::ManagesAWindow(int seconds) {
  return test::AWindowIsManaged(display_, std::chrono::seconds(seconds));
}

bool XWindows::HasWindowManager() const {
  // openbox names itself before it manages windows; its work area comes once it is ready. A
  // window mapped in between is never mapped by it.
  Window root = DefaultRootWindow(display_);
  return Property(display_, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).has_value() &&
         Property(display_, root, "_NET_WORKAREA", XA_CARDINAL).has_value();
}

}  // namespace fw::fault
