#pragma once

#include "platform/win32/system/Win32.h"
#include "toolkit/Geometry.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

// A window's client pixels in a top-down 32-bit DIB section: the layout of our Canvas (0x00RRGGBB
// is B, G, R, 0 in memory), so the model paints straight into what GDI copies to the window.
class DibSurface {
 public:
  // Throws std::runtime_error when GDI cannot make it.
  DibSurface(int width, int height);
  ~DibSurface();
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels, drawn on at `scale`, once GDI has finished any copy out of them still under way.
  Canvas Pixels(PixelScale scale);
  // A memory device context on the pixels, for GDI to draw into.
  HDC Dc() const { return dc_; }
  // Copies the part of the surface to the same place of the device context.
  void CopyTo(HDC target, const TRect& rect) const;

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  Pixel* pixels_ = nullptr;
};

}  // namespace fw
