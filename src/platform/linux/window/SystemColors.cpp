#include <array>

#include "toolkit/Colors.h"

namespace fw {

namespace {

// The classic "Windows Standard" scheme (as shipped with Windows 2000), the desktop the layouts
// were drawn on: X desktops publish no such colours. Indices without an entry here are not used
// by any of our controls and paint black.
constexpr std::array<Pixel, 25> kSystemScheme = [] {
  std::array<Pixel, 25> s{};
  s[5] = MakePixel(255, 255, 255);   // window
  s[8] = MakePixel(0, 0, 0);         // window text
  s[13] = MakePixel(10, 36, 106);    // highlight
  s[15] = MakePixel(212, 208, 200);  // button face
  s[16] = MakePixel(128, 128, 128);  // button shadow
  s[20] = MakePixel(255, 255, 255);  // button highlight
  s[21] = MakePixel(64, 64, 64);     // 3-D dark shadow
  s[22] = MakePixel(212, 208, 200);  // 3-D light
  return s;
}();

}  // namespace

Pixel SystemColorPixel(unsigned index) {
  return index < kSystemScheme.size() ? kSystemScheme[index] : MakePixel(0, 0, 0);
}

}  // namespace fw
