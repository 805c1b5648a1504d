#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/Geometry.h"
#include "toolkit/paint/Canvas.h"

struct _XGC;

namespace fw {

class XConnection;

// A window's client-area pixels as the X server takes them: one image in the screen's pixel
// format, shared with the server through MIT-SHM where it can, sent over the connection
// otherwise. On a screen whose pixels are ours (32-bit XRGB) we draw in that image itself;
// on any other, in 32-bit XRGB memory of our own, converted part by part as it goes up.
// A small part that is put again looking as it did before (a blinking heading, a caption
// flashing between two colours) is copied from the server's own copy of that look: its pixels
// go over the connection once per look, not once per tick.
class WindowImage {
 public:
  WindowImage(XConnection& connection, unsigned long window);
  ~WindowImage();
  WindowImage(const WindowImage&) = delete;
  WindowImage& operator=(const WindowImage&) = delete;

  // The pixels of a width x height image, drawn on at `scale`; what was drawn stays while the
  // size does.
  Canvas Pixels(int width, int height, PixelScale scale);
  // Puts those parts of the image on the window.
  void Put(const std::vector<TRect>& rects);
  // Has the server fill part of the window, leaving the image as it is.
  void Fill(const TRect& rect, Pixel pixel);
  // How many pixels have gone over the connection, not through shared memory.
  std::size_t PixelsSent() const { return pixelsSent_; }

 private:
  struct Buffer;  // the image of one size, and its memory
  struct Look;    // a small part as it was put, and the server's copy of it
  static std::unique_ptr<Buffer> SharedBuffer(XConnection& connection, int width, int height);
  static std::unique_ptr<Buffer> LocalBuffer(XConnection& connection, int width, int height);
  // Waits until the server has read the shared memory, which is to be written again.
  void AwaitPut();
  // Where row `y` of part `r` starts in the pixels drawn.
  const Pixel* DrawnRow(const TRect& r, int y) const;
  // Converts part `r` into the image, where the screen's pixels are not ours.
  void ToServerFormat(const TRect& r);
  // Whether the part `look` was kept of holds its pixels again.
  bool Shows(const Look& look) const;
  // Puts a part small enough to keep, from the server's copy where it looks as one kept does.
  void PutKept(const TRect& r);
  Look& LookToReplace(const TRect& r);
  void ForgetLooks();

  XConnection& connection_;
  unsigned long window_;
  _XGC* gc_;
  std::unique_ptr<Buffer> buffer_;
  std::vector<Look> looks_;
  std::uint64_t puts_ = 0;  // counts the kept parts' puts, to find the longest unused
  std::size_t pixelsSent_ = 0;
};

}  // namespace fw
