#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/ScopedEnv.h"
#include "platform/text/FontEngine.h"

namespace fw {
namespace {

const std::string kTimes = "Times New Roman";

FontSpec Times(int height, bool bold, bool italic = false) {
  return {kTimes, height, bold, italic};
}

// The program's label sizes as a 96-dpi Windows machine laid them out.
TEST(FontEngineMeasure, MatchesTheOriginalLabelSizes) {
  struct Case {
    std::string_view text;
    FontSpec font;
    TextExtent expected;
  };
  const Case cases[] = {
      {"Внимание!", Times(27, true), {135, 31}},
      {"До полного удаления Вашей операционной ", Times(19, true), {384, 22}},
      {"системы осталось", Times(19, true), {158, 22}},
      {"сек.", Times(19, true), {34, 22}},
      {"30", {"Arial", 21, true}, {24, 24}},
      {"Подготовка к загрузке...", Times(16, false), {159, 19}},
      {"Загрузка системы...", Times(16, false), {130, 19}},
      {"Удаление всех файлов и папок О/С...", Times(16, false), {252, 19}},
      {"Не выключайте программу, иначе все сох-", Times(19, true), {374, 22}},
      {"ранённые файлы  и  папки  на  Вашем  ком-", Times(19, true), {387, 22}},
      {"пьютере будут удалены!", Times(19, true), {210, 22}},
      {"Не предпринимайте лишних действий!", Times(19, true), {337, 22}},
      {"Поздравляю!", Times(21, true), {125, 24}},
      {"Вы клюнули на удочку программиста. Те-", Times(19, true), {371, 22}},
      {"перь, надеюсь, Вы больше не будете откры-", Times(19, true), {384, 22}},
      {"вать то, чего не знаете.", Times(19, true), {203, 22}},
      {"http://www.example.org/", Times(15, true), {158, 17}},
      {"Свои предложения, пожелания или замечания", Times(19, false), {373, 21}},
      {"просьба отправлять на e-mail:", Times(19, false), {237, 21}},
      {" mail@host.test", Times(19, true, true), {120, 22}},
      {"Удачи!", Times(21, true, true), {67, 24}},
  };
  FontEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const TextExtent got = engine.Measure(c.font, c.text);
    EXPECT_EQ(got.width, c.expected.width);
    // Without the original fonts' per-size tables a few cells come out 1 px taller.
    EXPECT_NEAR(got.height, c.expected.height, 1);
  }
}

TEST(FontEngineMeasure, EmptyAndMalformedTextMeasureWithoutFailing) {
  FontEngine engine;
  const FontSpec font = Times(16, false);
  const int cellHeight = engine.Measure(font, "A").height;
  EXPECT_EQ(engine.Measure(font, ""), (TextExtent{0, cellHeight}));
  // Each malformed sequence stands for one U+FFFD.
  EXPECT_EQ(engine.Measure(font, "\xFF\xD0"), engine.Measure(font, "\uFFFD\uFFFD"));
  EXPECT_GT(engine.Measure(font, "\xFF\xD0").width, 0);
  EXPECT_THROW(engine.Measure(Times(0, false), "A"), std::runtime_error);
}

// A fontconfig configuration that lists no fonts at all, in place of the system one.
TEST(FontEngineMeasure, FaceThatResolvesToNoFileNamesTheFace) {
  const std::string config = ::testing::TempDir() + "fw_text_no_fonts.conf";
  std::FILE* file = std::fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
  std::fclose(file);
  {
    const test::ScopedEnv noFonts{"FONTCONFIG_FILE", config};
    FontEngine engine;
    try {
      engine.Measure(Times(16, false), "A");
      ADD_FAILURE() << "no font file, yet measured";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(kTimes), std::string::npos) << e.what();
    }
  }
  std::remove(config.c_str());
}

// An off-screen image with a guard of untouched pixels around the visible canvas.
class DrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 220, kHeight = 60;
  static constexpr Pixel kPaper = MakePixel(255, 255, 255), kInk = MakePixel(0, 0, 128);

  DrawTest()
      : pixels_(kWidth * kHeight, kPaper), canvas_(pixels_.data(), kWidth, kHeight, kWidth) {}

  // The rectangle holding every pixel that is no longer paper.
  TRect InkBounds() const {
    TRect ink;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (canvas_.At(x, y) != kPaper) ink = ink.Union({x, y, x + 1, y + 1});
    return ink;
  }
  bool HasExactInk() const {
    for (Pixel p : pixels_)
      if (p == kInk) return true;
    return false;
  }

  FontEngine engine_;
  std::vector<Pixel> pixels_;
  Canvas canvas_;
};

TEST_F(DrawTest, GlyphsLandInsideTheMeasuredCell) {
  const FontSpec font = Times(27, true);
  const std::string_view text = "Внимание!";
  const TextExtent extent = engine_.Measure(font, text);
  engine_.Draw(canvas_, 10, 12, font, text, kInk);
  const TRect ink = InkBounds();
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(ink.Intersect(TRect::FromSize(10, 12, extent.width, extent.height)), ink);
  EXPECT_GT(ink.Width(), extent.width * 9 / 10);  // the whole line, not a few glyphs
  EXPECT_TRUE(HasExactInk());
}

TEST_F(DrawTest, StaysInsideTheClipEvenPastTheCanvasEdges) {
  const TRect clip{30, 20, 90, 40};
  canvas_.SetClip(clip);
  const FontSpec font = Times(27, true);
  for (TPoint at : {TPoint{-40, -10}, TPoint{20, 15}, TPoint{150, 45}}) {
    engine_.Draw(canvas_, at.x, at.y, font, "Внимание!", kInk);
  }
  const TRect ink = InkBounds();
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(ink.Intersect(clip), ink);
}

TEST_F(DrawTest, UnderlineBelowAndStrikeoutAboveTheBaselineAcrossTheWidth) {
  struct Case {
    bool underline, strikeout;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.underline ? "underline" : "strikeout");
    FontSpec font = Times(19, true);
    const std::string_view text = "сек.";
    engine_.Draw(canvas_, 10, 10, font, text, kInk);
    const std::vector<Pixel> plain = pixels_;
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    font.underline = c.underline;
    font.strikeout = c.strikeout;
    engine_.Draw(canvas_, 10, 10, font, text, kInk);

    const TextExtent extent = engine_.Measure(font, text);
    const int baseline = 10 + engine_.Ascent(font);
    TRect added;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pixels_[y * kWidth + x] != plain[y * kWidth + x])
          added = added.Union({x, y, x + 1, y + 1});
    ASSERT_FALSE(added.Empty());
    EXPECT_EQ(added.left, 10);
    EXPECT_EQ(added.right, 10 + extent.width);
    if (c.underline) {
      EXPECT_GT(added.top, baseline - 1);
      EXPECT_LE(added.bottom, 10 + extent.height);
    } else {
      EXPECT_LT(added.bottom, baseline);
      EXPECT_GT(added.top, 10);
    }
    for (int x = 10; x < 10 + extent.width; ++x) EXPECT_EQ(canvas_.At(x, added.top), kInk);
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
  }
}

}  // namespace
}  // namespace fw
