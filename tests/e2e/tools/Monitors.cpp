// Lays the X screen out in monitors, as RandR describes them to clients, for as long as the
// server runs: each argument is NAME:WIDTHxHEIGHT+X+Y, a leading '*' marks the primary one. The
// first takes the screen's outputs, so the screen's own monitor gives way to them.
//
//   fw_e2e_monitors [*]NAME:WxH+X+Y ...

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "fw_e2e_monitors: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  XRRScreenResources* resources = XRRGetScreenResources(d, root);
  for (int i = 1; i < argc; ++i) {
    std::string spec = argv[i];
    const bool primary = spec[0] == '*';
    if (primary) spec.erase(0, 1);
    const std::size_t colon = spec.find(':');
    int width, height, x, y;
    if (colon == std::string::npos ||
        std::sscanf(spec.c_str() + colon + 1, "%dx%d+%d+%d", &width, &height, &x, &y) != 4) {
      std::fprintf(stderr, "fw_e2e_monitors: not NAME:WxH+X+Y: %s\n", argv[i]);
      return 2;
    }
    const int outputs = i == 1 && resources ? resources->noutput : 0;
    XRRMonitorInfo* m = XRRAllocateMonitor(d, outputs);
    m->name = XInternAtom(d, spec.substr(0, colon).c_str(), False);
    m->primary = primary;
    m->x = x;
    m->y = y;
    m->width = width;
    m->height = height;
    // At 96 pixels per inch.
    m->mwidth = width * 254 / 960;
    m->mheight = height * 254 / 960;
    for (int o = 0; o < outputs; ++o) m->outputs[o] = resources->outputs[o];
    XRRSetMonitor(d, root, m);
    XRRFreeMonitors(m);
  }
  if (resources) XRRFreeScreenResources(resources);
  // Monitors go with the client that made them, unless it asks for them to stay.
  XSetCloseDownMode(d, RetainPermanent);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
