#include "toolkit/Colors.h"

#include <array>
#include <cstring>

namespace fw {

namespace {

// The classic "Windows Standard" scheme (as shipped with Windows 2000), the desktop the layouts
// were drawn on. Indices without an entry here are not used by any of our controls and paint black.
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

struct NamedColor {
  const char* name;
  TColor color;
};

constexpr NamedColor kNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clRed", clRed},
    {"clBlue", clBlue},
    {"clPurple", clPurple},
    {"clYellow", clYellow},
    {"clWhite", clWhite},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clHighlight", clHighlight},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
};

}  // namespace

Pixel ColorToPixel(TColor color) {
  if ((color & 0xFF000000u) == 0xFF000000u) {
    unsigned index = color & 0xFFu;
    return index < kSystemScheme.size() ? kSystemScheme[index] : MakePixel(0, 0, 0);
  }
  return MakePixel(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

bool ColorFromName(const char* name, TColor& color) {
  for (const auto& n : kNames) {
    if (std::strcmp(n.name, name) == 0) {
      color = n.color;
      return true;
    }
  }
  return false;
}

}  // namespace fw
