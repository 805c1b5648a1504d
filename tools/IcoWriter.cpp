/*
 * Encodes an icon as the bytes of a single-image .ico file. A first pass gives each opaque pixel a
 * palette index, which also proves that the colours fit; then the directory, bitmap header,
 * palette, colour rows and mask rows are appended in that order. The sizes written in the headers
 * are worked out beforehand and must match what the loops append.
 */
#include "IcoWriter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fw {

namespace {

constexpr int kColours = 16;

// Low byte first, as the format demands, whatever the byte order of the host.
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::string EncodeIco(const Icon& icon) {
  if (icon.width <= 0 || icon.width > 256 || icon.height <= 0 || icon.height > 256 ||
      icon.width % 8 != 0)
    throw std::runtime_error("icon: an .ico needs a width of a multiple of 8 up to 256");
  // Black holds entry 0 from the start, which leaves room for 15 other colours.
  std::vector<Pixel> palette{MakePixel(0, 0, 0)};
  std::vector<std::uint8_t> index(icon.pixels.size(), 0);
  for (size_t i = 0; i < icon.pixels.size(); ++i) {
    // Transparent pixels keep index 0: where the mask bit is set, a black pixel leaves the
    // background unchanged.
    if (icon.transparent[i]) continue;
    auto it = std::find(palette.begin(), palette.end(), icon.pixels[i]);
    if (it == palette.end()) {
      if (palette.size() == kColours) throw std::runtime_error("icon: more than 16 colours");
      it = palette.insert(palette.end(), icon.pixels[i]);
    }
    index[i] = static_cast<std::uint8_t>(it - palette.begin());
  }
  // The headers announce 16 entries, so unused ones are filled with black.
  palette.resize(kColours, MakePixel(0, 0, 0));

  // Rows are stored bottom up, each padded to 4 bytes: 4 bits a pixel, then a 1-bit mask.
  const int xorRow = (icon.width / 2 + 3) / 4 * 4;
  const int andRow = (icon.width / 8 + 3) / 4 * 4;
  // Header, palette and both bitmaps: at 32x32 the rows take 16 and 4 bytes, giving 40 + 64 + 20 *
  // 32 = 744.
  const std::uint32_t imageBytes = 40 + kColours * 4 + (xorRow + andRow) * icon.height;

  std::string out;
  Put16(out, 0);  // ICONDIR
  Put16(out, 1);
  Put16(out, 1);
  // One byte cannot hold 256, so the format writes it as 0.
  out.push_back(static_cast<char>(icon.width == 256 ? 0 : icon.width));  // ICONDIRENTRY
  out.push_back(static_cast<char>(icon.height == 256 ? 0 : icon.height));
  out.push_back(static_cast<char>(kColours));
  out.push_back(0);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, imageBytes);
  // The image starts right after the 6-byte ICONDIR and its one 16-byte entry.
  Put32(out, 22);
  Put32(out, 40);  // BITMAPINFOHEADER: the height counts the image and its mask
  Put32(out, static_cast<std::uint32_t>(icon.width));
  Put32(out, static_cast<std::uint32_t>(icon.height * 2));
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  Put32(out, (xorRow + andRow) * icon.height);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, kColours);
  Put32(out, 0);
  for (Pixel p : palette) Put32(out, p & 0xffffff);  // RGBQUAD is B, G, R, 0 in memory
  for (int y = icon.height - 1; y >= 0; --y) {
    std::string row(xorRow, '\0');
    for (int x = 0; x < icon.width; ++x) {
      std::uint8_t i = index[y * icon.width + x];
      // The left pixel of each pair takes the high four bits: x = 5 lands in the low half of byte
      // 2.
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? i : i << 4));
    }
    out += row;
  }
  for (int y = icon.height - 1; y >= 0; --y) {
    std::string row(andRow, '\0');
    for (int x = 0; x < icon.width; ++x)
      if (icon.transparent[y * icon.width + x])
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

}  // namespace fw
