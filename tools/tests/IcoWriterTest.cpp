#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "IcoWriter.h"
#include "toolkit/Icon.h"

namespace fw {
namespace {

std::uint32_t Read32(const std::string& s, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

// 8 x 2: a red pixel top left, a transparent one bottom right, the rest green.
Icon SmallIcon() {
  Icon icon{8, 2, std::vector<Pixel>(16, MakePixel(0, 128, 0)), std::vector<bool>(16, false)};
  icon.pixels[0] = MakePixel(255, 0, 0);
  icon.transparent[15] = true;
  return icon;
}

TEST(IcoWriter, WritesOneSixteenColourImageWithItsMask) {
  std::string ico = EncodeIco(SmallIcon());
  constexpr size_t kImage = 22, kPalette = kImage + 40, kBits = kPalette + 64, kMask = kBits + 8;
  ASSERT_EQ(ico.size(), kMask + 8);
  EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  EXPECT_EQ(ico[6], 8);   // width
  EXPECT_EQ(ico[7], 2);   // height
  EXPECT_EQ(ico[8], 16);  // colours
  EXPECT_EQ(ico[12], 4);  // bits a pixel
  EXPECT_EQ(Read32(ico, 14), ico.size() - kImage);
  EXPECT_EQ(Read32(ico, 18), kImage);
  EXPECT_EQ(Read32(ico, kImage + 8), 4u);  // the image and its mask, one above the other
  // Black first (for what the mask lets through), then the colours as they come.
  EXPECT_EQ(Read32(ico, kPalette), 0u);
  EXPECT_EQ(Read32(ico, kPalette + 4), 0xff0000u);
  EXPECT_EQ(Read32(ico, kPalette + 8), 0x008000u);
  // Bottom row first: green, its last pixel transparent (index 0); then the top row, red first.
  EXPECT_EQ(Read32(ico, kBits), 0x20222222u);
  EXPECT_EQ(Read32(ico, kBits + 4), 0x22222212u);
  EXPECT_EQ(static_cast<std::uint8_t>(ico[kMask]), 0x01);
  EXPECT_EQ(static_cast<std::uint8_t>(ico[kMask + 4]), 0x00);
}

TEST(IcoWriter, RefusesMoreThanSixteenColours) {
  Icon icon{8, 3, {}, std::vector<bool>(24, false)};
  for (int i = 0; i < 24; ++i)
    icon.pixels.push_back(MakePixel(static_cast<std::uint8_t>(i + 1), 0, 0));
  EXPECT_THROW(EncodeIco(icon), std::runtime_error);
}

}  // namespace
}  // namespace fw
