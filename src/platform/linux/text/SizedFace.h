#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/linux/text/FontResolver.h"

namespace fw {

// A glyph's antialiased coverage, placed relative to the pen on the baseline.
struct GlyphBitmap {
  int left = 0;  // from the pen to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // rows × width, 0..255
};

// A horizontal stroke (underline, strikeout) relative to the baseline.
struct Stroke {
  int offset = 0;  // from the baseline down to the stroke's top row
  int thickness = 1;
};

class FontStream;

// One font file, open. Its sizes share its tables and the descriptor it is read through.
class OpenFont {
 public:
  OpenFont(FT_Library library, const FontFile& file);
  ~OpenFont();
  OpenFont(const OpenFont&) = delete;
  OpenFont& operator=(const OpenFont&) = delete;

  FT_Face Face() const { return face_.get(); }
  const std::string& Path() const { return path_; }

 private:
  void CheckTables(int index);
  void CheckLetters();

  struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
  };

  std::string path_;
  std::unique_ptr<FontStream> stream_;  // the face reads through it: it goes after the face
  std::unique_ptr<FT_FaceRec, FaceCloser> face_;
};

// One font at one em size in pixels, hinted the way the labels were measured on Windows: cell
// metrics from the OS/2 Windows ascent/descent, glyph advances and bitmaps cached per glyph. It
// must go before its font.
class SizedFace {
 public:
  SizedFace(const OpenFont& font, int pixelHeight);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  int Ascent() const { return ascent_; }
  int Height() const { return ascent_ + descent_; }
  Stroke Underline() const { return underline_; }
  Stroke Strikeout() const { return strikeout_; }

  struct Glyph {
    int advance = 0;  // hinted, in whole pixels
    GlyphBitmap bitmap;
  };
  // Codepoints the face lacks use its .notdef glyph.
  const Glyph& GlyphOf(char32_t codepoint);

 private:
  FT_Face face_ = nullptr;
  FT_Size size_ = nullptr;
  int ascent_ = 0;
  int descent_ = 0;
  Stroke underline_;
  Stroke strikeout_;
  std::unordered_map<char32_t, Glyph> glyphs_;  // by codepoint: a lookup costs no cmap search
};

}  // namespace fw
