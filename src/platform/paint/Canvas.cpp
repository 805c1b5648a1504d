/*
 * Draws into a pixel buffer supplied by the caller. Each write is held to clip_, which starts as
 * the whole buffer. Lines are one-pixel rectangles, clipped in FillRect.
 */
#include "platform/paint/Canvas.h"

namespace fw {

Canvas::Canvas(Pixel* pixels, int width, int height, int pitchPixels)
    : pixels_(pixels),
      width_(width),
      height_(height),
      pitch_(pitchPixels),
      clip_{0, 0, width, height} {}

// Hands back the clip as it was, so that passing it to SetClip later undoes the narrowing.
TRect Canvas::IntersectClip(const TRect& r) {
  TRect previous = clip_;
  clip_ = clip_.Intersect(r);
  return previous;
}

void Canvas::SetClip(const TRect& r) { clip_ = r.Intersect({0, 0, width_, height_}); }

void Canvas::SetPixel(int x, int y, Pixel p) {
  if (clip_.Contains({x, y})) pixels_[y * pitch_ + x] = p;
}

void Canvas::BlendPixel(int x, int y, Pixel p, std::uint8_t coverage) {
  if (coverage == 0 || !clip_.Contains({x, y})) return;
  Pixel& dst = pixels_[y * pitch_ + x];
  if (coverage == 255) {
    dst = p;
    return;
  }
  auto mix = [coverage](Pixel a, Pixel b, int shift) {
    unsigned ca = (a >> shift) & 0xFF;
    unsigned cb = (b >> shift) & 0xFF;
    // Adding 127 rounds to nearest: ca 50 over cb 0 at coverage 100 gives 5127 / 255 = 20, not 19.
    return ((cb * (255 - coverage) + ca * coverage + 127) / 255) << shift;
  };
  dst = mix(p, dst, 16) | mix(p, dst, 8) | mix(p, dst, 0);
}

void Canvas::FillRect(const TRect& r, Pixel p) {
  TRect c = r.Intersect(clip_);
  if (c.Empty()) return;
  for (int y = c.top; y < c.bottom; ++y) {
    // pitch_ counts pixels, not bytes, and may exceed the width.
    Pixel* row = pixels_ + y * pitch_;
    std::fill(row + c.left, row + c.right, p);
  }
}

void Canvas::HLine(int x0, int x1, int y, Pixel p) { FillRect({x0, y, x1, y + 1}, p); }

void Canvas::VLine(int x, int y0, int y1, Pixel p) { FillRect({x, y0, x + 1, y1}, p); }

}  // namespace fw
