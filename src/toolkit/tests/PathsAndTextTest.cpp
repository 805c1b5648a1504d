#include <gtest/gtest.h>

#include "toolkit/Vcl.h"
#include "support/TestPlatform.h"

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

TEST(Icon, ReadsColoursAndTransparencyRowByRow) {
  Icon icon = ReadXpm(
      "/* XPM */\nstatic const char* test[] = {\n\"3 2 2 1\",\n\". c None\",\n\"r c #C00000\",\n"
      "\"r.r\",\n\".r.\"};\n");
  EXPECT_EQ(icon.width, 3);
  EXPECT_EQ(icon.height, 2);
  ASSERT_EQ(icon.pixels.size(), 6u);
  EXPECT_EQ(icon.transparent, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(icon.pixels[0], icon.pixels[4]);
  EXPECT_THROW(ReadXpm("\"2 1 1 1\", \". c #000000\", \"...\""), std::runtime_error);
  EXPECT_THROW(ReadXpm("\"1 1 1 1\", \". c red\", \".\""), std::runtime_error);
}

}  // namespace
}  // namespace fw
