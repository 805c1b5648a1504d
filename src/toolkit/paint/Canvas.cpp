#include "toolkit/paint/Canvas.h"

#include <algorithm>

namespace fw {

Canvas::Canvas(Pixel* pixels, int width, int height, int pitchPixels, PixelScale scale)
    : pixels_(pixels),
      width_(width),
      height_(height),
      pitch_(pitchPixels),
      scale_(scale),
      clip_(scale.Covering({0, 0, width, height})),
      deviceClip_{0, 0, width, height} {}

TRect Canvas::IntersectClip(const TRect& r) {
  TRect previous = clip_;
  SetClip(clip_.Intersect(r));
  return previous;
}

void Canvas::SetClip(const TRect& r) {
  const TRect device{0, 0, width_, height_};
  clip_ = r.Intersect(scale_.Covering(device));
  deviceClip_ = scale_.ToDevice(clip_).Intersect(device);
}

void Canvas::SetPixel(int x, int y, Pixel p) { FillRect({x, y, x + 1, y + 1}, p); }

void Canvas::FillRect(const TRect& r, Pixel p) { FillDeviceRect(scale_.ToDevice(r), p); }

void Canvas::HLine(int x0, int x1, int y, Pixel p) { FillRect({x0, y, x1, y + 1}, p); }

void Canvas::VLine(int x, int y0, int y1, Pixel p) { FillRect({x, y0, x + 1, y1}, p); }

void Canvas::FillDeviceRect(const TRect& r, Pixel p) {
  TRect c = r.Intersect(deviceClip_);
  if (c.Empty()) return;
  for (int y = c.top; y < c.bottom; ++y) {
    Pixel* row = pixels_ + std::ptrdiff_t(y) * pitch_;
    std::fill(row + c.left, row + c.right, p);
  }
}

void Canvas::BlendMask(int left, int top, int width, int rows, const std::uint8_t* coverage,
                       Pixel p) {
  const TRect c = TRect{left, top, left + width, top + rows}.Intersect(deviceClip_);
  if (c.Empty()) return;
  const unsigned red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
  for (int y = c.top; y < c.bottom; ++y) {
    const std::uint8_t* mask = coverage + std::ptrdiff_t(y - top) * width;
    Pixel* row = pixels_ + std::ptrdiff_t(y) * pitch_;
    for (int x = c.left; x < c.right; ++x) {
      const unsigned a = mask[x - left];
      if (a == 0) continue;
      if (a == 255) {
        row[x] = p;
        continue;
      }
      const Pixel d = row[x];
      auto mix = [a](unsigned src, unsigned dst) {
        return (dst * (255 - a) + src * a + 127) / 255;
      };
      row[x] =
          mix(red, (d >> 16) & 0xFF) << 16 | mix(green, (d >> 8) & 0xFF) << 8 | mix(blue, d & 0xFF);
    }
  }
}

}  // namespace fw
