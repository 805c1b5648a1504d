#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/paint/Canvas.h"

namespace fw {

struct FontSpec {
  std::string name;  // face name as a Windows program names it: "Times New Roman", "Arial"
  int height = 0;    // character height in pixels, i.e. the em size
  bool bold = false, italic = false, underline = false, strikeout = false;
};

struct TextExtent {
  int width = 0;
  int height = 0;
  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// Measures and draws single lines of text so that they size like the original program's labels on
// a 96-dpi Windows machine: hinted advances summed without kerning or shaping, cell height from the
// face's Windows ascent and descent. Fonts are looked up on first use and cached.
class FontEngine {
 public:
  FontEngine();
  ~FontEngine();
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;

  // Starts loading the font configuration now, on a thread of its own, for the first use to find.
  void Preload();

  TextExtent Measure(const FontSpec& font, std::string_view utf8);
  // The baseline's distance from the top of a text cell.
  int Ascent(const FontSpec& font);
  // Draws with the cell's top-left at (x, y), glyphs at the advances Measure sums, antialiased in
  // `color` and clipped by the canvas. Underline and strikeout span the measured width.
  void Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8, Pixel color);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
