// Prints a line each time one of the program's windows is mapped or unmapped, with the
// wall-clock time and where the window is, so a test sees every map (even one too short to poll)
// and when it happened. Runs until the display goes away or it is killed. The program's windows
// are those of its class (WM_CLASS), "fakewipe" unless named; Wine names them after the .exe.
//
//   fw_e2e_watch [CLASS]
//   <epoch seconds> <map|unmap> <window id> <frame x,y,w,h> <client x,y,w,h> <_NET_WM_NAME>
//
// The frame is the window's top-level ancestor (the window manager's frame, or the window itself).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

// Windows vanish while we look at them; a failed request only means "gone".
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

double Now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool IsOurs(Display* d, Window w, const char* className) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  bool ours = hint.res_class && std::strcmp(hint.res_class, className) == 0;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return ours;
}

std::string Name(Display* d, Window w) {
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

Window TopLevel(Display* d, Window w) {
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return w;
    if (children) XFree(children);
    if (parent == root || parent == None) return w;
    w = parent;
  }
}

std::string Geometry(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return "?";
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(d, w, a.root, 0, 0, &x, &y, &child);
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(a.width) + "," +
         std::to_string(a.height);
}

void Report(Display* d, const char* what, Window w, double when) {
  std::string frame = Geometry(d, TopLevel(d, w)), client = Geometry(d, w);
  std::printf("%.6f %s 0x%lx %s %s %s\n", when, what, w, frame.c_str(), client.c_str(),
              Name(d, w).c_str());
  std::fflush(stdout);
}

class Watch {
 public:
  Watch(Display* d, const char* className) : d_(d), class_(className) {}

  // Watch a new top-level window itself: under a window manager its map and unmap happen inside
  // the frame, out of sight of the root.
  void Track(Window w) {
    XSelectInput(d_, w, StructureNotifyMask);
    XWindowAttributes a;
    if (XGetWindowAttributes(d_, w, &a) && a.map_state != IsUnmapped) Mapped(w, Now());
  }

  void Mapped(Window w, double when) {
    if (!IsOurs(d_, w, class_)) return;
    ours_.insert(w);
    Report(d_, "map", w, when);
  }

  void Unmapped(Window w, double when) {
    if (ours_.count(w)) Report(d_, "unmap", w, when);
  }

 private:
  Display* d_;
  const char* class_;
  // A window being destroyed is unmapped first, when its class can no longer be read.
  std::set<Window> ours_;
};

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "fw_e2e_watch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  Watch watch(d, argc > 1 ? argv[1] : "fakewipe");
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  Window r, p, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, root, &r, &p, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) watch.Track(children[i]);
    if (children) XFree(children);
  }
  XSync(d, False);
  std::printf("%.6f ready\n", Now());
  std::fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    double when = Now();
    if (e.type == CreateNotify && e.xcreatewindow.parent == root)
      watch.Track(e.xcreatewindow.window);
    if (e.type == MapNotify && e.xmap.event == e.xmap.window) watch.Mapped(e.xmap.window, when);
    if (e.type == UnmapNotify && e.xunmap.event == e.xunmap.window)
      watch.Unmapped(e.xunmap.window, when);
  }
}
