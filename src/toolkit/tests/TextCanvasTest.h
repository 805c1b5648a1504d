#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "toolkit/TextSystem.h"
#include "toolkit/paint/Canvas.h"

namespace fw::test {

// An off-screen image of kWidth × kHeight layout pixels at a chosen density, with a guard of
// untouched pixels around the visible canvas, and the text system under test to draw on it.
template <class Engine>
class TextCanvasTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 220, kHeight = 60;
  static constexpr Pixel kPaper = MakePixel(255, 255, 255), kInk = MakePixel(0, 0, 128);
  // The densities the suites draw at: the layouts' own and two of a high-density screen.
  static constexpr int kDensities[] = {96, 144, 192};

  TextCanvasTest() { UseDpi(96); }

  // A blank image of the same layout size at `dpi`.
  void UseDpi(int dpi) {
    scale_ = PixelScale(dpi);
    width_ = scale_.ToDevice(kWidth);
    height_ = scale_.ToDevice(kHeight);
    pixels_.assign(static_cast<size_t>(width_) * height_, kPaper);
    canvas_ = Canvas(pixels_.data(), width_, height_, width_, scale_);
  }
  void Clear() { std::fill(pixels_.begin(), pixels_.end(), kPaper); }

  // The rectangle, in device pixels, holding every pixel that is no longer paper.
  TRect InkBounds() const {
    TRect ink;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (canvas_.At(x, y) != kPaper) ink = ink.Union({x, y, x + 1, y + 1});
    return ink;
  }
  bool HasExactInk() const {
    return std::find(pixels_.begin(), pixels_.end(), kInk) != pixels_.end();
  }
  // Whether every layout pixel's cell is of one colour, as in a picture drawn at the layout size
  // and enlarged.
  bool MadeOfWholeCells() const {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (canvas_.At(x, y) !=
            canvas_.At(scale_.ToDevice(scale_.ToLayout(x)), scale_.ToDevice(scale_.ToLayout(y))))
          return false;
    return true;
  }
  // The font at the size the canvas's density draws it.
  FontSpec AtDevice(FontSpec font) const {
    font.height = scale_.ToDevice(font.height);
    return font;
  }

  Engine engine_;
  PixelScale scale_;
  int width_ = 0, height_ = 0;
  std::vector<Pixel> pixels_;
  Canvas canvas_{nullptr, 0, 0, 0};
};

}  // namespace fw::test
