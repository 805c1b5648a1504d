/*
 * Resolves a TColor to the pixel it paints as, and a colour name to its TColor. System colours
 * stay indices until ColorToPixel runs.
 */
#include "toolkit/Colors.h"

#include <cstring>

namespace fw {

namespace {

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
  // clBtnFace is 0xFF00000F, so index 15 is looked up.
  if ((color & 0xFF000000u) == 0xFF000000u) {
    return SystemColorPixel(color & 0xFFu);
  }
  // Red is the lowest byte: clMaroon, 0x00000080, gives 128, 0, 0.
  return MakePixel(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Names match exactly, case included; on failure color is left untouched.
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
