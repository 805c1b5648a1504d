/*
 * Measures and draws text with GDI, making a new font for each use. Drawing measures first,
 * renders the glyphs on a scratch surface of that size, and blends them onto the canvas as a
 * coverage mask.
 */
#include "platform/win32/StandInText.h"

#include <vector>

#include "platform/win32/DibSurface.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32.h"

namespace fw {

namespace {

HFONT MakeFont(const FontSpec& font) {
  // A negative height asks for the character height without internal leading, so the measured cell
  // can be taller than font.height. The caller deletes the font.
  return CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                     font.underline, font.strikeout, RUSSIAN_CHARSET, OUT_TT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                     Widen(font.name).c_str());
}

}  // namespace

TextExtent StandInText::Measure(const FontSpec& font, std::string_view utf8) {
  std::wstring text = Widen(utf8);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT hfont = MakeFont(font);
  HGDIOBJ previous = SelectObject(dc, hfont);
  SIZE size{};
  TEXTMETRICW metrics{};
  // The height comes from the font's metrics, so empty text still has one.
  GetTextMetricsW(dc, &metrics);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  DeleteObject(hfont);
  DeleteDC(dc);
  return {static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
}

void StandInText::Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
                       Pixel color) {
  TextExtent extent = Measure(font, utf8);
  // Empty text ends here, before a surface with no width is asked for.
  if (extent.width <= 0 || extent.height <= 0) return;
  std::wstring text = Widen(utf8);
  DibSurface scratch(extent.width, extent.height);
  Canvas pixels = scratch.Pixels();
  pixels.FillRect({0, 0, extent.width, extent.height}, 0);
  HFONT hfont = MakeFont(font);
  HGDIOBJ previous = SelectObject(scratch.Dc(), hfont);
  SetTextColor(scratch.Dc(), RGB(255, 255, 255));
  SetBkMode(scratch.Dc(), TRANSPARENT);
  TextOutW(scratch.Dc(), 0, 0, text.c_str(), static_cast<int>(text.size()));
  SelectObject(scratch.Dc(), previous);
  DeleteObject(hfont);
  // Asking again flushes GDI, so the batched text output has reached the memory before it is read.
  pixels = scratch.Pixels();
  // White on black: any channel is the glyphs' coverage.
  std::vector<std::uint8_t> coverage(static_cast<size_t>(extent.width) * extent.height);
  for (int row = 0; row < extent.height; ++row)
    for (int col = 0; col < extent.width; ++col)
      coverage[row * extent.width + col] = static_cast<std::uint8_t>(pixels.At(col, row) >> 8);
  canvas.BlendMask(x, y, extent.width, extent.height, coverage.data(), color);
}

}  // namespace fw
