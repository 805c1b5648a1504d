#include <gtest/gtest.h>

#include <vector>

#include "toolkit/paint/Canvas.h"
#include "toolkit/paint/PixelScale.h"

namespace fw {
namespace {

constexpr int kDensities[] = {96, 120, 144, 168, 192, 288};

TEST(PixelScale, MapsEdgesSoCellsTileAndEveryDevicePixelMapsBackIntoItsOwnCell) {
  for (int dpi : kDensities) {
    SCOPED_TRACE(dpi);
    const PixelScale scale(dpi);
    for (int v = -400; v < 1400; ++v) {
      const int cell = scale.ToDevice(v + 1) - scale.ToDevice(v);
      // Every layout pixel gets at least one device pixel and at most one more than its share.
      EXPECT_GE(cell, dpi / 96);
      EXPECT_LE(cell, (dpi + 95) / 96);
      for (int d = scale.ToDevice(v); d < scale.ToDevice(v + 1); ++d)
        EXPECT_EQ(scale.ToLayout(d), v);
    }
  }
}

TEST(PixelScale, RoundsEachEdgeToTheNearestDevicePixel) {
  struct Case {
    int dpi, v, device;
  };
  const Case cases[] = {
      {96, 300, 300}, {96, -7, -7},    {120, 1, 1},       {120, 2, 3},     {120, 300, 375},
      {144, 1, 2},    {144, 300, 450}, {144, 169, 254},   {144, 481, 722}, {144, 372, 558},
      {168, 1, 2},    {168, 3, 5},     {168, 1024, 1792}, {192, 169, 338}, {192, 481, 962},
      {192, -3, -6},  {288, 1, 3},     {288, 750, 2250},  {144, -1, -1},   {120, -2, -2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PixelScale(c.dpi).ToDevice(c.v), c.device) << c.dpi << " " << c.v;
}

TEST(PixelScale, BelowTheLayoutDensityIsOneToOne) {
  for (int dpi : {0, 72, 95, 96}) {
    const PixelScale scale(dpi);
    EXPECT_TRUE(scale.IsIdentity());
    EXPECT_EQ(scale.ToDevice(TRect{3, 4, 50, 60}), (TRect{3, 4, 50, 60}));
    EXPECT_EQ(scale.ToLayout(TPoint{-5, 17}), (TPoint{-5, 17}));
  }
}

TEST(PixelScale, CoveringHoldsEveryCellOfADeviceRectangle) {
  for (int dpi : kDensities) {
    const PixelScale scale(dpi);
    for (TRect device : {TRect{0, 0, 962, 744}, TRect{1, 3, 5, 4}, TRect{-7, -7, 2, 2}}) {
      const TRect layout = scale.Covering(device);
      EXPECT_EQ(scale.ToDevice(layout).Intersect(device), device) << dpi;
      // Not one layout pixel more than needed: the first and last cells reach into it.
      EXPECT_LT(scale.ToDevice(layout.right - 1), device.right) << dpi;
      EXPECT_GT(scale.ToDevice(layout.left + 1), device.left) << dpi;
    }
  }
}

TEST(PixelScale, FittingScaleTakesTheLargestQuarterStepThatFits) {
  const TRect warning{0, 0, 781, 541};
  struct Case {
    int dpi;
    TPoint screen;
    int expected;
  };
  const Case cases[] = {
      {192, {3840, 2160}, 192}, {192, {1400, 1050}, 168}, {192, {1200, 800}, 120},
      {144, {800, 600}, 96},    {144, {700, 500}, 96},    {200, {1600, 1200}, 192},
      {200, {1500, 1000}, 168}, {110, {781, 541}, 96},    {110, {1000, 700}, 110},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FittingScale(c.dpi, warning, c.screen).Dpi(), c.expected) << c.dpi;
}

TEST(Canvas, PaintsLayoutPixelsThroughTheEdgeMapAndClipsInThem) {
  for (int dpi : kDensities) {
    SCOPED_TRACE(dpi);
    const PixelScale scale(dpi);
    const int w = scale.ToDevice(20), h = scale.ToDevice(10);
    std::vector<Pixel> pixels(static_cast<size_t>(w) * h, 0);
    Canvas canvas(pixels.data(), w, h, w, scale);
    EXPECT_EQ(canvas.Clip(), (TRect{0, 0, 20, 10}));
    // Neighbours tile: two halves leave no gap and overlap nowhere.
    canvas.FillRect({0, 0, 7, 10}, 1);
    canvas.FillRect({7, 0, 20, 10}, 2);
    canvas.IntersectClip({3, 2, 9, 5});
    canvas.SetPixel(8, 4, 3);
    canvas.SetPixel(9, 4, 4);  // outside the clip
    canvas.HLine(0, 20, 2, 5);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TPoint p = scale.ToLayout(TPoint{x, y});
        Pixel expected = p.x < 7 ? 1 : 2;
        if (p.y == 2 && p.x >= 3 && p.x < 9) expected = 5;
        if (p == TPoint{8, 4}) expected = 3;
        ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace fw
