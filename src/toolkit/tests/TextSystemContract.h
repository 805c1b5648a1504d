#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/OriginalLabels.h"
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

template <class Traits>
class TextMeasure : public ::testing::Test {
 protected:
  typename Traits::Engine engine_;
};

TYPED_TEST_SUITE_P(TextMeasure);

// The program's label sizes as a 96-dpi Windows machine laid them out.
TYPED_TEST_P(TextMeasure, MatchesTheOriginalLabelSizes) {
  for (const OriginalLabel& label : kOriginalLabels) {
    SCOPED_TRACE(label.text);
    const TextExtent got = this->engine_.Measure(label.font, label.text);
    EXPECT_EQ(got.width, label.bounds.Width());
    EXPECT_GE(got.height, TypeParam::MinCellHeight(label.bounds.Height()));
    EXPECT_LE(got.height, TypeParam::MaxCellHeight(label.bounds.Height()));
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
