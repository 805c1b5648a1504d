#pragma once

#include <cstdint>

#include "toolkit/paint/Canvas.h"

namespace fw {

// A colour as the layout descriptions write it: 0x00BBGGRR for a plain colour, or a system colour
// (high byte 0xFF, low byte the system colour's index) that is looked up when painting.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor{r} | (TColor{g} << 8) | (TColor{b} << 16);
}
constexpr TColor SystemColor(std::uint8_t index) { return 0xFF000000u | index; }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clWhite = RGB(255, 255, 255);

// System colour indices as the window system numbers them.
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);

// The pixel a colour paints as; system colours as SystemColorPixel says.
Pixel ColorToPixel(TColor color);

// The pixel of the system colour of that index: the system's own where it has a scheme the user
// chooses (Windows), else one fixed scheme. One implementation per operating system.
Pixel SystemColorPixel(unsigned index);

// Looks up a colour name such as "clRed" or "clBtnFace"; false when the name is unknown.
bool ColorFromName(const char* name, TColor& color);

}  // namespace fw
