#pragma once

#include "toolkit/Geometry.h"

namespace fw {

// Maps the pixels the layouts are drawn in (96 to the inch) to a screen's device pixels. It maps
// edges, not sizes: T(v) = floor((v·dpi + 48) / 96), so that neighbouring areas tile without gaps
// or overlaps and every device pixel falls inside the cell of exactly one layout pixel. At 96 dpi
// or less it is the identity.
class PixelScale {
 public:
  static constexpr int kLayoutDpi = 96;

  constexpr PixelScale() = default;
  explicit constexpr PixelScale(int dpi) : dpi_(dpi > kLayoutDpi ? dpi : kLayoutDpi) {}

  constexpr int Dpi() const { return dpi_; }
  constexpr bool IsIdentity() const { return dpi_ == kLayoutDpi; }

  // The device edge of the layout edge v.
  constexpr int ToDevice(int v) const {
    return FloorDiv(static_cast<long long>(v) * dpi_ + kLayoutDpi / 2, kLayoutDpi);
  }
  constexpr TPoint ToDevice(TPoint p) const { return {ToDevice(p.x), ToDevice(p.y)}; }
  constexpr TRect ToDevice(const TRect& r) const {
    return {ToDevice(r.left), ToDevice(r.top), ToDevice(r.right), ToDevice(r.bottom)};
  }

  // The layout pixel whose cell holds the device pixel d: T(v) <= d < T(v + 1).
  constexpr int ToLayout(int d) const {
    return FloorDiv(static_cast<long long>(d) * kLayoutDpi + kLayoutDpi / 2 - 1, dpi_);
  }
  constexpr TPoint ToLayout(TPoint p) const { return {ToLayout(p.x), ToLayout(p.y)}; }
  // The smallest layout rectangle whose cells cover the device rectangle r.
  constexpr TRect Covering(const TRect& r) const {
    if (r.Empty()) return {};
    return {ToLayout(r.left), ToLayout(r.top), ToLayout(r.right - 1) + 1,
            ToLayout(r.bottom - 1) + 1};
  }

  friend constexpr bool operator==(const PixelScale&, const PixelScale&) = default;

 private:
  static constexpr int FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return static_cast<int>(q * b > a ? q - 1 : q);
  }

  int dpi_ = kLayoutDpi;
};

// The scale at `dpi`, or where `needed` (layout pixels, from the screen's corner) would not fit a
// screen of `screen` device pixels at it, the largest step of a quarter that fits, never below 1×.
constexpr PixelScale FittingScale(int dpi, const TRect& needed, TPoint screen) {
  auto fits = [&](PixelScale s) {
    const TRect r = s.ToDevice(needed);
    return r.right <= screen.x && r.bottom <= screen.y;
  };
  PixelScale scale(dpi);
  if (fits(scale)) return scale;
  constexpr int kStep = PixelScale::kLayoutDpi / 4;
  int step = (scale.Dpi() - 1) / kStep * kStep;
  while (step > PixelScale::kLayoutDpi && !fits(PixelScale(step))) step -= kStep;
  return PixelScale(step);
}

}  // namespace fw
