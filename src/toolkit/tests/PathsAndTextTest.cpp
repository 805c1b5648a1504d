#include <gtest/gtest.h>

#include "support/TestPlatform.h"
#include "toolkit/Vcl.h"

namespace fw {
namespace {

TEST(SysUtils, IntegerTextRoundTrips) {
  for (long long v : {0LL, 30LL, -3LL, -2147483649LL}) EXPECT_EQ(StrToInt(IntToStr(v)), v);
  EXPECT_EQ(IntToStr(-4), "-4");
  for (const char* bad : {"", "-", "7 ", "+7", "x", "1e3"})
    EXPECT_THROW(StrToInt(bad), std::invalid_argument) << bad;
}

TEST(ProgressBar, PositionIsHeldInsideTheRange) {
  test::TestPlatform parts;
  TApplication app(parts.Take());
  TForm form(app);
  TProgressBar& bar = form.Adopt(std::make_unique<TProgressBar>(form));
  bar.SetMax(30);
  bar.SetPosition(31);
  EXPECT_EQ(bar.Position(), 30);
  bar.SetPosition(-1);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetPosition(12);
  bar.SetMax(10);
  EXPECT_EQ(bar.Position(), 10);
}

// The bar as the warning has it (137 x 17, Max 30), painted at a position: the columns of its
// middle row that carry the highlight colour.
std::vector<int> InkedColumns(int position) {
  test::TestPlatform parts;
  TApplication app(parts.Take());
  TForm form(app);
  TProgressBar& bar = form.Adopt(std::make_unique<TProgressBar>(form));
  bar.SetBounds(0, 0, 137, 17);
  bar.SetMax(30);
  bar.SetPosition(position);
  std::vector<Pixel> pixels(137 * 17, 0);
  Canvas canvas(pixels.data(), 137, 17, 137);
  bar.Paint(canvas, app.GetTextSystem(), {0, 0});
  std::vector<int> inked;
  for (int x = 0; x < 137; ++x)
    if (canvas.At(x, 8) == ColorToPixel(clHighlight)) inked.push_back(x);
  return inked;
}

TEST(ProgressBar, FillsItsWellInBlocksInProportionToThePosition) {
  EXPECT_TRUE(InkedColumns(0).empty());
  struct Case {
    int position;
    int lastInkAtLeast, lastInkAtMost;  // the rightmost inked column
  };
  // The well is 133 px inside its 2 px sunken edge; blocks fill it up to the position's share.
  for (const Case& c : {Case{1, 2, 12}, Case{15, 60, 76}, Case{30, 124, 134}}) {
    const std::vector<int> inked = InkedColumns(c.position);
    ASSERT_FALSE(inked.empty()) << "nothing filled at " << c.position;
    EXPECT_GE(inked.front(), 2) << "ink on the edge at " << c.position;
    EXPECT_GE(inked.back(), c.lastInkAtLeast) << c.position;
    EXPECT_LE(inked.back(), c.lastInkAtMost) << c.position;
    // Blocks, not one bar: gaps between them inside the filled part.
    if (c.position > 1) {
      EXPECT_LT(inked.size(), static_cast<size_t>(inked.back() - inked.front() + 1)) << c.position;
    }
  }
}

TEST(Icon, ReadsColoursAndTransparencyRowByRow) {
  Icon icon = ReadXpm(
      "/* XPM */\nstatic const char* test[] = {\n\"3 2 2 1\",\n\". c None\",\n\"r c #C00000\",\n"
      "\"r.r\",\n\".r.\"};\n");
  EXPECT_EQ(icon.width, 3);
  EXPECT_EQ(icon.height, 2);
  ASSERT_EQ(icon.pixels.size(), 6u);
  EXPECT_EQ(icon.transparent, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(icon.pixels[0], icon.pixels[4]);
  EXPECT_EQ(icon.pixels[0], MakePixel(0xC0, 0x00, 0x00));
  EXPECT_THROW(ReadXpm("\"2 1 1 1\", \". c #000000\", \"...\""), std::runtime_error);
  // Each colour as written, by position.
  const Icon small =
      ReadXpm("\"3 1 3 1\", \"a c #123456\", \"b c None\", \"c c #FEDCBA\", \"acb\"");
  ASSERT_EQ(small.pixels.size(), 3u);
  EXPECT_EQ(small.pixels[0], MakePixel(0x12, 0x34, 0x56));
  EXPECT_EQ(small.pixels[1], MakePixel(0xFE, 0xDC, 0xBA));
  EXPECT_EQ(small.transparent, (std::vector<bool>{false, false, true}));
  EXPECT_THROW(ReadXpm("\"1 1 1 1\", \". c red\", \".\""), std::runtime_error);
}

}  // namespace
}  // namespace fw
