#pragma once

#include <cstdint>

#include "toolkit/Geometry.h"
#include "toolkit/paint/PixelScale.h"

namespace fw {

// A 32-bit XRGB pixel, 0x00RRGGBB: the layout of the window surface and of our PNG snapshots.
using Pixel = std::uint32_t;

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

// Draws into pixel memory it does not own (a window surface or an off-screen image). Controls
// paint in layout pixels, which the canvas maps to its device pixels by its scale; text systems
// place glyphs in device pixels themselves. Everything is clipped to the current clip rectangle,
// which never extends past the memory.
class Canvas {
 public:
  Canvas(Pixel* pixels, int width, int height, int pitchPixels, PixelScale scale = {});

  // The memory's size, in device pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  const PixelScale& Scale() const { return scale_; }

  // In layout pixels.
  const TRect& Clip() const { return clip_; }
  // Narrows the clip to its intersection with r; returns the previous clip for restoring.
  TRect IntersectClip(const TRect& r);
  void SetClip(const TRect& r);
  void SetPixel(int x, int y, Pixel p);
  void FillRect(const TRect& r, Pixel p);
  void HLine(int x0, int x1, int y, Pixel p);  // [x0, x1)
  void VLine(int x, int y0, int y1, Pixel p);  // [y0, y1)

  // In device pixels.
  const TRect& DeviceClip() const { return deviceClip_; }
  Pixel At(int x, int y) const { return pixels_[y * pitch_ + x]; }
  void FillDeviceRect(const TRect& r, Pixel p);
  // Blends p over the pixels under a coverage mask, rows × width values of 0..255 (an
  // antialiased glyph), whose top-left corner is at (left, top).
  void BlendMask(int left, int top, int width, int rows, const std::uint8_t* coverage, Pixel p);

 private:
  Pixel* pixels_;
  int width_;
  int height_;
  int pitch_;
  PixelScale scale_;
  TRect clip_;
  TRect deviceClip_;
};

}  // namespace fw
