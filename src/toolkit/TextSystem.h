#pragma once

#include <string>
#include <string_view>

#include "toolkit/paint/Canvas.h"

namespace fw {

struct FontSpec {
  std::string name;  // face name as a Windows program names it: "Times New Roman", "Arial"
  int height = 0;    // character height in pixels, i.e. the em size
  bool bold = false, italic = false, underline = false, strikeout = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextExtent {
  int width = 0;
  int height = 0;
  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// Measures and draws single lines of text, so that labels size themselves and paint as they did
// on the 96-dpi machine their layouts were drawn on.
class TextSystem {
 public:
  virtual ~TextSystem() = default;

  // Starts loading whatever the first use needs now, for that use to find ready.
  virtual void Preload() = 0;
  // A face a window being built will use, told before the window's first measurement: where
  // faces are looked up on a thread of their own, it is looked up there meanwhile.
  virtual void Expect(const FontSpec& /*font*/) {}
  virtual TextExtent Measure(const FontSpec& font, std::string_view utf8) = 0;
  // The baseline's distance from the top of a text cell: where underline and strikeout sit.
  virtual int Ascent(const FontSpec& font) = 0;
  // Draws with the text cell's top-left at (x, y), glyphs at the advances Measure sums, in
  // `color` and clipped by the canvas. Underline and strikeout span the measured width.
  virtual void Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
                    Pixel color) = 0;
};

}  // namespace fw
