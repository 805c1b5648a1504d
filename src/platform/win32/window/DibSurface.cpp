/*
 * Keeps one block of pixels reachable two ways: through pixels_ for the canvas and through dc_ for
 * GDI. The constructor either sets up both or throws, and the destructor undoes its steps in
 * reverse.
 */
#include "platform/win32/window/DibSurface.h"

#include <stdexcept>

namespace fw {

DibSurface::DibSurface(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the canvas is
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_) bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) {
    // No destructor runs for an object whose constructor throws, so the context is freed here.
    if (dc_) DeleteDC(dc_);
    throw std::runtime_error("Cannot make an image of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels for a window (out of memory?)");
  }
  pixels_ = static_cast<Pixel*>(bits);
  previous_ = SelectObject(dc_, bitmap_);
}

DibSurface::~DibSurface() {
  // A bitmap cannot be deleted while a context holds it, so the context's first one goes back
  // before ours is freed, pixels included.
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

Canvas DibSurface::Pixels(PixelScale scale) {
  // GDI may still be reading the bits for a copy it has batched.
  GdiFlush();
  return Canvas(pixels_, width_, height_, width_, scale);
}

void DibSurface::CopyTo(HDC target, const TRect& rect) const {
  BitBlt(target, rect.left, rect.top, rect.Width(), rect.Height(), dc_, rect.left, rect.top,
         SRCCOPY);
}

}  // namespace fw
