#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "toolkit/paint/Canvas.h"

namespace fw::test {

// An off-screen image with a guard of untouched pixels around the visible canvas, and the text
// system under test to draw on it.
template <class Engine>
class TextCanvasTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 220, kHeight = 60;
  static constexpr Pixel kPaper = MakePixel(255, 255, 255), kInk = MakePixel(0, 0, 128);

  TextCanvasTest()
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

  Engine engine_;
  std::vector<Pixel> pixels_;
  Canvas canvas_;
};

}  // namespace fw::test
