/*
 * Translates pixels into the layout of a true-colour visual given by its channel masks, depth and
 * pixel size. The constructor builds a 256-entry table per channel and rejects layouts it cannot
 * handle, so Convert can pack and store pixels without checking the format again.
 */
#include "platform/linux/window/PixelFormat.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fw {

namespace {

// An 8-bit channel value at every level of a channel of the mask, rounded to the nearest.
std::array<std::uint32_t, 256> Channel(std::uint32_t mask) {
  std::array<std::uint32_t, 256> levels{};
  // The tables are built before the constructor checks the masks, and shifting by the 32 zero bits
  // of an empty mask would be undefined.
  if (!mask) return levels;
  const int shift = std::countr_zero(mask);
  const std::uint32_t top = mask >> shift;  // the channel's highest level: 2^bits - 1
  // For mask 0xF800, shift is 11 and top is 31: v = 128 gives (3968 + 127) / 255 = 16, stored as
  // 0x8000.
  for (std::uint32_t v = 0; v < 256; ++v) levels[v] = ((v * top + 127) / 255) << shift;
  return levels;
}

bool Contiguous(std::uint32_t mask) {
  if (!mask) return false;
  // A run of ones plus one shares no bit with it: 31 & 32 is 0, while mask 0xA000 reduces to 5,
  // and 5 & 6 is 4.
  const std::uint32_t bits = mask >> std::countr_zero(mask);
  return (bits & (bits + 1)) == 0;
}

}  // namespace

PixelFormat::PixelFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                         int depth, int bitsPerPixel)
    : red_(Channel(redMask)),
      green_(Channel(greenMask)),
      blue_(Channel(blueMask)),
      bitsPerPixel_(bitsPerPixel) {
  if (!Contiguous(redMask) || !Contiguous(greenMask) || !Contiguous(blueMask) ||
      (redMask & greenMask) || (redMask & blueMask) || (greenMask & blueMask) || depth < 3 ||
      depth > 32 || depth > bitsPerPixel ||
      (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32))
    throw std::runtime_error("the screen's true-colour visual (" + std::to_string(depth) +
                             " bits in " + std::to_string(bitsPerPixel) +
                             ") is not one this program can draw on");
  // Shifting a 32-bit value by 32 is undefined, so that depth is handled apart.
  const std::uint32_t depthBits = depth == 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
  alpha_ = depthBits & ~(redMask | greenMask | blueMask);
  // Bits of the depth that belong to no channel go into each red entry, so a value built from one
  // has them set. With 8-bit channels, depth 32 gives 0xFF000000 and depth 24 gives 0.
  for (std::uint32_t& level : red_) level |= alpha_;
  native_ = bitsPerPixel == 32 && redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF &&
            alpha_ == 0;
}

void PixelFormat::Convert(const Pixel* from, int pitch, unsigned char* to, int bytesPerLine,
                          const TRect& r) const {
  // The rectangle applies to source and target alike and is not clipped here, so it must lie
  // within both. Note that pitch counts pixels but bytesPerLine counts bytes.
  const int bytes = bitsPerPixel_ / 8;
  for (int y = r.top; y < r.bottom; ++y) {
    const Pixel* in = from + std::ptrdiff_t(y) * pitch;
    unsigned char* out = to + std::ptrdiff_t(y) * bytesPerLine + std::ptrdiff_t(r.left) * bytes;
    for (int x = r.left; x < r.right; ++x, out += bytes) {
      const std::uint32_t value = Pack(in[x]);
      switch (bytes) {
        case 4:
          std::memcpy(out, &value, 4);
          break;
        case 2: {
          const auto half = static_cast<std::uint16_t>(value);
          std::memcpy(out, &half, 2);
          break;
        }
        case 1:
          *out = static_cast<unsigned char>(value);
          break;
        // Copying all four bytes of value would spill into the next pixel.
        default:  // three bytes, in this machine's order
          if constexpr (std::endian::native == std::endian::little) {
            out[0] = value & 0xFF, out[1] = (value >> 8) & 0xFF, out[2] = (value >> 16) & 0xFF;
          } else {
            out[0] = (value >> 16) & 0xFF, out[1] = (value >> 8) & 0xFF, out[2] = value & 0xFF;
          }
      }
    }
  }
}

}  // namespace fw
