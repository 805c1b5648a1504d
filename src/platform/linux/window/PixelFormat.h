#pragma once

#include <array>
#include <cstdint>

#include "toolkit/Geometry.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

// How a true-colour screen stores a pixel: where its red, green and blue bits are, how many bits
// and bytes a pixel takes, and which bits of its depth are alpha (a compositor's ARGB visual).
// Our own pixels are 0x00RRGGBB; this gives the screen's value for each.
class PixelFormat {
 public:
  PixelFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask, int depth,
              int bitsPerPixel);

  int BitsPerPixel() const { return bitsPerPixel_; }
  // The bits of the depth that no colour uses: alpha, set opaque in every pixel we send.
  std::uint32_t AlphaMask() const { return alpha_; }
  // Our pixels go to the screen as they are: 32 bits, 8-bit channels where ours are, no alpha.
  bool Native() const { return native_; }

  // The screen's value for p: each channel rounded to the nearest level the screen has, alpha
  // opaque.
  std::uint32_t Pack(Pixel p) const {
    return red_[(p >> 16) & 0xFF] | green_[(p >> 8) & 0xFF] | blue_[p & 0xFF];
  }

  // Writes the rectangle r of our pixels (`from`, `pitch` pixels a row) into image memory of this
  // format (`to`, `bytesPerLine` a row) at the same place, in this machine's byte order.
  void Convert(const Pixel* from, int pitch, unsigned char* to, int bytesPerLine,
               const TRect& r) const;

 private:
  std::array<std::uint32_t, 256> red_, green_, blue_;  // alpha is in red's
  std::uint32_t alpha_;
  int bitsPerPixel_;
  bool native_;
};

}  // namespace fw
