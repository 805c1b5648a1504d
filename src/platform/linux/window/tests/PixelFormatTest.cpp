/*
 * Checks how PixelFormat turns our pixels into a screen's own values, given the channel masks,
 * depth and bits per pixel. One table of screens drives two tests: the first packs single colours,
 * the second converts part of an image and looks at every byte of the result. A last test gives
 * the constructor layouts it must refuse.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/window/PixelFormat.h"

namespace fw {
namespace {

// One row of the table: what the constructor is given, then what must come out.
struct Screen {
  const char* name;
  std::uint32_t red, green, blue;
  int depth, bitsPerPixel;
  // True for one row only: the same masks at depth 32, or in 24-bit pixels, are not native.
  bool native;
  // The bits of the depth that no channel claims: 0xFF000000 at depth 32 with 24 colour bits, but
  // 0 at depth 24, where the top byte of a 32-bit pixel lies past the depth.
  std::uint32_t alpha;
  // The screen's values of the dark cover (64,64,64), button face (212,208,200), red, white and
  // green (0,128,0): each channel the nearest level of its bits, alpha opaque.
  std::uint32_t dark, face, red255, white, green128;
};

// The button face on 565, worked: 212 * 31 / 255 = 25.8 gives red 26, 208 * 63 / 255 = 51.4 gives
// green 51, and 200 * 31 / 255 = 24.3 gives blue 24, so 0xD678. Shifting 200 right by 3 would give
// 25 instead, so the row tells rounding from cutting off bits.
const Screen kScreens[] = {
    {"565", 0xF800, 0x7E0, 0x1F, 16, 16, false, 0, 0x4208, 0xD678, 0xF800, 0xFFFF, 0x0400},
    {"888", 0xFF0000, 0xFF00, 0xFF, 24, 32, true, 0, 0x404040, 0xD4D0C8, 0xFF0000, 0xFFFFFF,
     0x008000},
    {"packed 888", 0xFF0000, 0xFF00, 0xFF, 24, 24, false, 0, 0x404040, 0xD4D0C8, 0xFF0000, 0xFFFFFF,
     0x008000},
    {"ARGB8888", 0xFF0000, 0xFF00, 0xFF, 32, 32, false, 0xFF000000, 0xFF404040, 0xFFD4D0C8,
     0xFFFF0000, 0xFFFFFFFF, 0xFF008000},
    {"101010", 0x3FF00000, 0xFFC00, 0x3FF, 30, 32, false, 0, 0x10140501, 0x352D0B22, 0x3FF00000,
     0x3FFFFFFF, 0x00080800},
    {"BGR 101010", 0x3FF, 0xFFC00, 0x3FF00000, 30, 32, false, 0, 0x10140501, 0x322D0B52, 0x3FF,
     0x3FFFFFFF, 0x00080800},
    {"233", 0x7, 0x38, 0xC0, 8, 8, false, 0, 0x52, 0xB6, 0x07, 0xFF, 0x20},
};

class PixelFormatTest : public testing::TestWithParam<Screen> {};

TEST_P(PixelFormatTest, PacksEachChannelToItsNearestLevelAndAlphaOpaque) {
  const Screen& s = GetParam();
  const PixelFormat format(s.red, s.green, s.blue, s.depth, s.bitsPerPixel);
  EXPECT_EQ(format.Native(), s.native);
  EXPECT_EQ(format.AlphaMask(), s.alpha);
  EXPECT_EQ(format.Pack(MakePixel(0, 0, 0)), s.alpha);
  EXPECT_EQ(format.Pack(MakePixel(64, 64, 64)), s.dark);
  EXPECT_EQ(format.Pack(MakePixel(212, 208, 200)), s.face);
  EXPECT_EQ(format.Pack(MakePixel(255, 0, 0)), s.red255);
  EXPECT_EQ(format.Pack(MakePixel(255, 255, 255)), s.white);
  EXPECT_EQ(format.Pack(MakePixel(0, 128, 0)), s.green128);
}

// Two rows of a 4 x 3 image converted at 1,1 (2 x 2): those pixels take the screen's values in
// this machine's order, and not a byte around them changes.
TEST_P(PixelFormatTest, ConvertsOnlyTheRectangle) {
  const Screen& s = GetParam();
  const PixelFormat format(s.red, s.green, s.blue, s.depth, s.bitsPerPixel);
  // Four bytes follow the last pixel of a row, so a stride taken as width * bytes would show.
  const int width = 4, height = 3, bytes = s.bitsPerPixel / 8, bytesPerLine = width * bytes + 4;
  std::vector<Pixel> ours(width * height, MakePixel(255, 255, 255));
  // Dark on the diagonal and red off it, which the last loop tells apart by x == y.
  ours[1 * width + 1] = ours[2 * width + 2] = MakePixel(64, 64, 64);
  ours[1 * width + 2] = ours[2 * width + 1] = MakePixel(255, 0, 0);
  std::vector<unsigned char> image(bytesPerLine * height, 0xA5);
  format.Convert(ours.data(), width, image.data(), bytesPerLine, TRect{1, 1, 3, 3});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < bytesPerLine; ++x) {
      const int pixel = x / bytes;
      const bool inside = y >= 1 && pixel >= 1 && pixel < 3 && x < width * bytes;
      if (!inside) {
        EXPECT_EQ(image[y * bytesPerLine + x], 0xA5) << "byte " << x << " of row " << y;
      }
    }
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) {
      std::uint32_t value = 0;
      const unsigned char* at = image.data() + y * bytesPerLine + x * bytes;
      // No integer type has three bytes, so the value is put together by hand in the machine's
      // byte order.
      if (bytes == 3) {
        value = std::endian::native == std::endian::little ? at[0] | (at[1] << 8) | (at[2] << 16)
                                                           : (at[0] << 16) | (at[1] << 8) | at[2];
      } else if (bytes == 2) {
        std::uint16_t half;
        std::memcpy(&half, at, 2);
        value = half;
      } else if (bytes == 1) {
        value = *at;
      } else {
        std::memcpy(&value, at, 4);
      }
      EXPECT_EQ(value, x == y ? s.dark : s.red255) << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PixelFormatTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) {
                           // GoogleTest wants letters, digits and underscores here, so "packed
                           // 888" becomes "packed_888"; two screens must not end up with the same
                           // name.
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(PixelFormat, RefusesWhatIsNoTrueColourLayout) {
  // Colours that share bits, a channel in pieces, bits past the depth, an odd pixel size.
  EXPECT_THROW(PixelFormat(0xFF00, 0xFF0, 0xF, 16, 16), std::runtime_error);
  EXPECT_THROW(PixelFormat(0xF00F, 0x7E0, 0x10, 16, 16), std::runtime_error);
  // These masks fit the depth of 24, but not a 16-bit pixel.
  EXPECT_THROW(PixelFormat(0xFF0000, 0xFF00, 0xFF, 24, 16), std::runtime_error);
  EXPECT_THROW(PixelFormat(0x7C00, 0x3E0, 0x1F, 15, 12), std::runtime_error);
  // Red has no bits at all.
  EXPECT_THROW(PixelFormat(0, 0x3E0, 0x1F, 15, 16), std::runtime_error);
}

}  // namespace
}  // namespace fw
