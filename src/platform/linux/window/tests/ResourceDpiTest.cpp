/*
 * Checks ResourceDpi on whole resource strings: a later line named exactly Xft.dpi wins over an
 * earlier one, and where there is none, or its value is not a number to the end, the result is 96.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/window/ResourceDpi.h"

namespace fw {
namespace {

TEST(ResourceDpi, ReadsTheXftDpiLineOfTheResources) {
  struct Case {
    std::string resources;
    int dpi;
  };
  // Fractions go to the nearest whole, 143.6 to 144; -40 comes out as 0 and 1e300 as 960.
  const Case cases[] = {
      {"", 96},
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi:144", 144},
      {"  Xft.dpi : 120 \n", 120},
      {"Xft.dpi:\t96\n", 96},
      {"Xft.dpi:\t72\n", 72},
      {"Xft.dpi:\t143.6\n", 144},
      {"Xft.dpi:\t144\nXft.dpi:\t192\n", 192},  // the later one, as xrdb -merge leaves it
      {"Xft.dpix:\t192\n*dpi:\t192\nXft.Dpi:\t192\n", 96},
      {"Xft.dpi:\tlarge\n", 96},
      {"Xft.dpi:\t192 dots\n", 96},
      {"Xft.dpi:\t\n", 96},
      {"Xft.dpi:\tnan\n", 96},
      {"Xft.dpi:\t-40\n", 0},
      {"Xft.dpi:\t1e300\n", 960},
      {"Xft.dpi:\t192", 192},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourceDpi(c.resources), c.dpi) << c.resources;
}

}  // namespace
}  // namespace fw
