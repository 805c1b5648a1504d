// Prints what the X server holds in a part of a window, channel by channel: first the number of
// bits of red, green and blue in the window's visual, then each pixel's red, green and blue
// levels, one pixel a line, row by row. Exits 1 when the window or the part cannot be read.
//
//   fw_e2e_pixels WINDOW X Y WIDTH HEIGHT

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdio>
#include <cstdlib>

namespace {

int ErrorToStatus(Display*, XErrorEvent* e) {
  std::fprintf(stderr, "fw_e2e_pixels: X error %d\n", e->error_code);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: fw_e2e_pixels WINDOW X Y WIDTH HEIGHT\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "fw_e2e_pixels: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ErrorToStatus);
  const Window w = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return 1;
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const unsigned width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  XImage* image = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return 1;
  const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
  std::printf("%d %d %d\n", std::popcount(masks[0]), std::popcount(masks[1]),
              std::popcount(masks[2]));
  for (unsigned row = 0; row < height; ++row)
    for (unsigned column = 0; column < width; ++column) {
      const unsigned long p = XGetPixel(image, column, row);
      for (int c = 0; c < 3; ++c)
        std::printf(c < 2 ? "%lu " : "%lu\n", (p & masks[c]) >> std::countr_zero(masks[c]));
    }
  XDestroyImage(image);
  XCloseDisplay(d);
  return 0;
}
