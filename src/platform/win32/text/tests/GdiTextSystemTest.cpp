#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/text/GdiTextSystem.h"

namespace fw {
namespace {

const std::string kTimes = "Times New Roman";

FontSpec Times(int height, bool bold, bool italic = false) {
  return {kTimes, height, bold, italic};
}

// Wine rounds a font's ascent and descent to the nearest pixel where Windows rounds them up, so
// its cells come out up to 2 px shorter; its advances are Windows' when FreeType hints as the
// classic TrueType interpreter does (FREETYPE_PROPERTIES=truetype:interpreter-version=35).
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The program's label sizes as a 96-dpi Windows machine laid them out.
TEST(GdiTextMeasure, MatchesTheOriginalLabelSizes) {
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
  GdiTextSystem text;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const TextExtent got = text.Measure(c.font, c.text);
    EXPECT_EQ(got.width, c.expected.width);
    if (UnderWine()) {
      EXPECT_LE(got.height, c.expected.height);
      EXPECT_GE(got.height, c.expected.height - 2);
    } else {
      EXPECT_EQ(got.height, c.expected.height);
    }
  }
}

TEST(GdiTextMeasure, EmptyAndMalformedTextMeasureWithoutFailing) {
  GdiTextSystem text;
  const FontSpec font = Times(16, false);
  const int cellHeight = text.Measure(font, "A").height;
  EXPECT_EQ(text.Measure(font, ""), (TextExtent{0, cellHeight}));
  // Each malformed sequence stands for one U+FFFD.
  EXPECT_EQ(text.Measure(font, "\xFF\xD0"), text.Measure(font, "\uFFFD\uFFFD"));
  EXPECT_GT(text.Measure(font, "\xFF\xD0").width, 0);
  EXPECT_THROW(text.Measure(Times(0, false), "A"), std::runtime_error);
}

// An off-screen image with a guard of untouched pixels around the visible canvas.
class GdiDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 220, kHeight = 60;
  static constexpr Pixel kPaper = MakePixel(255, 255, 255), kInk = MakePixel(0, 0, 128);

  GdiDrawTest()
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
    return std::find(pixels_.begin(), pixels_.end(), kInk) != pixels_.end();
  }
  // Whether some pixel is neither paper nor ink: an antialiased edge.
  bool HasBlendedEdges() const {
    return std::any_of(pixels_.begin(), pixels_.end(),
                       [](Pixel p) { return p != kPaper && p != kInk; });
  }

  GdiTextSystem text_;
  std::vector<Pixel> pixels_;
  Canvas canvas_;
};

TEST_F(GdiDrawTest, GlyphsLandInsideTheMeasuredCell) {
  const FontSpec font = Times(27, true);
  const std::string_view line = "Внимание!";
  const TextExtent extent = text_.Measure(font, line);
  text_.Draw(canvas_, 10, 12, font, line, kInk);
  const TRect ink = InkBounds();
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(ink.Intersect(TRect::FromSize(10, 12, extent.width, extent.height)), ink);
  EXPECT_GT(ink.Width(), extent.width * 9 / 10);  // the whole line, not a few glyphs
  EXPECT_TRUE(HasExactInk());
  EXPECT_TRUE(HasBlendedEdges());
}

// Each glyph where the advances before it put it: the line drawn whole is the same as its
// halves drawn each at the other's measured end.
TEST_F(GdiDrawTest, GlyphsSitAtTheMeasuredAdvances) {
  const FontSpec font = Times(19, true);
  text_.Draw(canvas_, 10, 10, font, "сек.", kInk);
  const std::vector<Pixel> whole = pixels_;
  std::fill(pixels_.begin(), pixels_.end(), kPaper);
  text_.Draw(canvas_, 10, 10, font, "се", kInk);
  text_.Draw(canvas_, 10 + text_.Measure(font, "се").width, 10, font, "к.", kInk);
  EXPECT_EQ(pixels_, whole);
}

TEST_F(GdiDrawTest, StaysInsideTheClipEvenPastTheCanvasEdges) {
  const TRect clip{30, 20, 90, 40};
  canvas_.SetClip(clip);
  const FontSpec font = Times(27, true);
  for (TPoint at : {TPoint{-40, -10}, TPoint{20, 15}, TPoint{150, 45}}) {
    text_.Draw(canvas_, at.x, at.y, font, "Внимание!", kInk);
  }
  const TRect ink = InkBounds();
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(ink.Intersect(clip), ink);
}

TEST_F(GdiDrawTest, UnderlineBelowAndStrikeoutAboveTheBaselineAcrossTheWidth) {
  struct Case {
    bool underline, strikeout;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.underline ? "underline" : "strikeout");
    FontSpec font = Times(19, true);
    const std::string_view line = "сек.";
    text_.Draw(canvas_, 10, 10, font, line, kInk);
    const std::vector<Pixel> plain = pixels_;
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    font.underline = c.underline;
    font.strikeout = c.strikeout;
    text_.Draw(canvas_, 10, 10, font, line, kInk);

    const TextExtent extent = text_.Measure(font, line);
    const int baseline = 10 + text_.Ascent(font);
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
