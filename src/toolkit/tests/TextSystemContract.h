#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/TextSystem.h"
#include "toolkit/tests/TextCanvasTest.h"

// What every text system must do the same, run against each one. A backend's test instantiates
// both suites with its traits:
//   struct Traits {
//     using Engine = ...;                        // the TextSystem under test
//     // The cell heights this engine may give where a 96-dpi Windows machine gave `expected`.
//     static int MinCellHeight(int expected);
//     static int MaxCellHeight(int expected);
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(BackendMeasure, TextMeasure, Traits);
//   INSTANTIATE_TYPED_TEST_SUITE_P(BackendDraw, TextDraw, Traits);
// from within namespace fw::test, where the suites are.

namespace fw::test {

inline FontSpec Times(int height, bool bold, bool italic = false) {
  return {"Times New Roman", height, bold, italic};
}

template <class Traits>
class TextMeasure : public ::testing::Test {
 protected:
  typename Traits::Engine engine_;
};

TYPED_TEST_SUITE_P(TextMeasure);

// The program's label sizes as a 96-dpi Windows machine laid them out.
TYPED_TEST_P(TextMeasure, MatchesTheOriginalLabelSizes) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const TextExtent got = this->engine_.Measure(c.font, c.text);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_GE(got.height, TypeParam::MinCellHeight(c.expected.height));
    EXPECT_LE(got.height, TypeParam::MaxCellHeight(c.expected.height));
  }
}

TYPED_TEST_P(TextMeasure, EmptyAndMalformedTextMeasureWithoutFailing) {
  auto& engine = this->engine_;
  const FontSpec font = Times(16, false);
  const int cellHeight = engine.Measure(font, "A").height;
  EXPECT_EQ(engine.Measure(font, ""), (TextExtent{0, cellHeight}));
  // Each malformed sequence stands for one U+FFFD.
  EXPECT_EQ(engine.Measure(font, "\xFF\xD0"), engine.Measure(font, "\uFFFD\uFFFD"));
  EXPECT_GT(engine.Measure(font, "\xFF\xD0").width, 0);
  EXPECT_THROW(engine.Measure(Times(0, false), "A"), std::runtime_error);
}

REGISTER_TYPED_TEST_SUITE_P(TextMeasure, MatchesTheOriginalLabelSizes,
                            EmptyAndMalformedTextMeasureWithoutFailing);

template <class Traits>
class TextDraw : public TextCanvasTest<typename Traits::Engine> {};

TYPED_TEST_SUITE_P(TextDraw);

TYPED_TEST_P(TextDraw, GlyphsLandInsideTheMeasuredCell) {
  const FontSpec font = Times(27, true);
  const std::string_view text = "Внимание!";
  const TextExtent extent = this->engine_.Measure(font, text);
  this->engine_.Draw(this->canvas_, 10, 12, font, text, this->kInk);
  const TRect ink = this->InkBounds();
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(ink.Intersect(TRect::FromSize(10, 12, extent.width, extent.height)), ink);
  EXPECT_GT(ink.Width(), extent.width * 9 / 10);  // the whole line, not a few glyphs
  EXPECT_TRUE(this->HasExactInk());
}

TYPED_TEST_P(TextDraw, StaysInsideTheClipEvenPastTheCanvasEdges) {
  const TRect clip{30, 20, 90, 40};
  this->canvas_.SetClip(clip);
  const FontSpec font = Times(27, true);
  for (TPoint at : {TPoint{-40, -10}, TPoint{20, 15}, TPoint{150, 45}}) {
    this->engine_.Draw(this->canvas_, at.x, at.y, font, "Внимание!", this->kInk);
  }
  const TRect ink = this->InkBounds();
  EXPECT_FALSE(ink.Empty());
  EXPECT_EQ(ink.Intersect(clip), ink);
}

TYPED_TEST_P(TextDraw, UnderlineBelowAndStrikeoutAboveTheBaselineAcrossTheWidth) {
  auto& engine = this->engine_;
  auto& pixels = this->pixels_;
  constexpr int kWidth = TestFixture::kWidth, kHeight = TestFixture::kHeight;
  constexpr Pixel kPaper = TestFixture::kPaper, kInk = TestFixture::kInk;
  struct Case {
    bool underline, strikeout;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.underline ? "underline" : "strikeout");
    FontSpec font = Times(19, true);
    const std::string_view text = "сек.";
    engine.Draw(this->canvas_, 10, 10, font, text, kInk);
    const std::vector<Pixel> plain = pixels;
    std::fill(pixels.begin(), pixels.end(), kPaper);
    font.underline = c.underline;
    font.strikeout = c.strikeout;
    engine.Draw(this->canvas_, 10, 10, font, text, kInk);

    const TextExtent extent = engine.Measure(font, text);
    const int baseline = 10 + engine.Ascent(font);
    TRect added;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pixels[y * kWidth + x] != plain[y * kWidth + x])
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
    for (int x = 10; x < 10 + extent.width; ++x) EXPECT_EQ(this->canvas_.At(x, added.top), kInk);
    std::fill(pixels.begin(), pixels.end(), kPaper);
  }
}

REGISTER_TYPED_TEST_SUITE_P(TextDraw, GlyphsLandInsideTheMeasuredCell,
                            StaysInsideTheClipEvenPastTheCanvasEdges,
                            UnderlineBelowAndStrikeoutAboveTheBaselineAcrossTheWidth);

}  // namespace fw::test
