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

// At every density the line is drawn at the device size inside the cell its measured extent maps
// to, give or take a device pixel for the cell's height at that size.
TYPED_TEST_P(TextDraw, GlyphsLandInsideTheMappedMeasuredCell) {
  const FontSpec font = Times(27, true);
  const std::string_view text = "Внимание!";
  const TextExtent extent = this->engine_.Measure(font, text);
  for (int dpi : TestFixture::kDensities) {
    SCOPED_TRACE(dpi);
    this->UseDpi(dpi);
    this->engine_.Draw(this->canvas_, 10, 12, font, text, this->kInk);
    const TRect ink = this->InkBounds();
    const TRect cell = this->scale_.ToDevice(TRect::FromSize(10, 12, extent.width, extent.height));
    EXPECT_FALSE(ink.Empty());
    EXPECT_EQ(ink.Intersect({cell.left, cell.top - 1, cell.right, cell.bottom + 1}), ink);
    EXPECT_GT(ink.Width(), cell.Width() * 9 / 10);  // the whole line, not a few glyphs
    // Drawn at the device size, not the layout size enlarged: not made of whole cells.
    if (!this->scale_.IsIdentity()) {
      EXPECT_FALSE(this->MadeOfWholeCells());
    }
    EXPECT_TRUE(this->HasExactInk());
  }
}

// Each glyph where the layout's advances put it, whatever the device size's own advances: the
// line drawn whole is the same as its halves drawn each at the other's measured end.
TYPED_TEST_P(TextDraw, GlyphsSitAtTheLayoutAdvancesAtEveryDensity) {
  auto& engine = this->engine_;
  struct Case {
    FontSpec font;
    std::string_view head, tail;
  };
  const Case cases[] = {
      {Times(19, true), "се", "к."},
      {Times(27, true), "Вним", "ание!"},
      {Times(16, false), "Загрузка ", "системы..."},
  };
  for (int dpi : TestFixture::kDensities) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(dpi) + " " + std::string(c.head));
      this->UseDpi(dpi);
      const std::string whole = std::string(c.head) + std::string(c.tail);
      engine.Draw(this->canvas_, 10, 10, c.font, whole, this->kInk);
      const std::vector<Pixel> drawn = this->pixels_;
      this->Clear();
      engine.Draw(this->canvas_, 10, 10, c.font, c.head, this->kInk);
      engine.Draw(this->canvas_, 10 + engine.Measure(c.font, c.head).width, 10, c.font, c.tail,
                  this->kInk);
      EXPECT_TRUE(this->pixels_ == drawn);
    }
  }
}

TYPED_TEST_P(TextDraw, StaysInsideTheClipEvenPastTheCanvasEdges) {
  const TRect clip{30, 20, 90, 40};
  const FontSpec font = Times(27, true);
  for (int dpi : TestFixture::kDensities) {
    SCOPED_TRACE(dpi);
    this->UseDpi(dpi);
    this->canvas_.SetClip(clip);
    for (TPoint at : {TPoint{-40, -10}, TPoint{20, 15}, TPoint{150, 45}}) {
      this->engine_.Draw(this->canvas_, at.x, at.y, font, "Внимание!", this->kInk);
    }
    const TRect ink = this->InkBounds();
    EXPECT_FALSE(ink.Empty());
    EXPECT_EQ(ink.Intersect(this->scale_.ToDevice(clip)), ink);
  }
}

TYPED_TEST_P(TextDraw, UnderlineBelowAndStrikeoutAboveTheBaselineAcrossTheWidth) {
  auto& engine = this->engine_;
  constexpr Pixel kInk = TestFixture::kInk;
  struct Case {
    bool underline, strikeout;
  };
  for (int dpi : TestFixture::kDensities) {
    for (Case c : {Case{true, false}, Case{false, true}}) {
      SCOPED_TRACE(std::to_string(dpi) + (c.underline ? " underline" : " strikeout"));
      this->UseDpi(dpi);
      const PixelScale& scale = this->scale_;
      const int width = this->width_;
      FontSpec font = Times(19, true);
      const std::string_view text = "сек.";
      engine.Draw(this->canvas_, 10, 10, font, text, kInk);
      const std::vector<Pixel> plain = this->pixels_;
      this->Clear();
      font.underline = c.underline;
      font.strikeout = c.strikeout;
      engine.Draw(this->canvas_, 10, 10, font, text, kInk);

      const TextExtent extent = engine.Measure(font, text);
      const TRect cell = scale.ToDevice(TRect::FromSize(10, 10, extent.width, extent.height));
      const int baseline = cell.top + engine.Ascent(this->AtDevice(font));
      TRect added;
      for (int y = 0; y < this->height_; ++y)
        for (int x = 0; x < width; ++x)
          if (this->pixels_[y * width + x] != plain[y * width + x])
            added = added.Union({x, y, x + 1, y + 1});
      ASSERT_FALSE(added.Empty());
      EXPECT_EQ(added.left, cell.left);
      EXPECT_EQ(added.right, cell.right);
      if (c.underline) {
        EXPECT_GT(added.top, baseline - 1);
        EXPECT_LE(added.bottom, cell.bottom + 1);
      } else {
        EXPECT_LT(added.bottom, baseline);
        EXPECT_GT(added.top, cell.top);
      }
      for (int x = cell.left; x < cell.right; ++x) EXPECT_EQ(this->canvas_.At(x, added.top), kInk);
    }
  }
}

REGISTER_TYPED_TEST_SUITE_P(TextDraw, GlyphsLandInsideTheMappedMeasuredCell,
                            GlyphsSitAtTheLayoutAdvancesAtEveryDensity,
                            StaysInsideTheClipEvenPastTheCanvasEdges,
                            UnderlineBelowAndStrikeoutAboveTheBaselineAcrossTheWidth);

}  // namespace fw::test
