#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "toolkit/TextSystem.h"

namespace fw {

// An underline or strikeout: its top relative to the baseline (down is positive) and thickness.
struct GdiStroke {
  int offset = 0;
  int thickness = 1;
};

// One face at one size, as a Windows label asks for it: by face name, an em of `height` pixels
// (a negative lfHeight), the Cyrillic character set. Underline and strikeout are not part of it:
// they are drawn across the measured width, from the metrics kept here.
class GdiFont {
 public:
  // `dc` is only borrowed, to read the metrics.
  GdiFont(HDC dc, const FontSpec& font);

  HFONT Handle() const { return font_.get(); }
  int Height() const { return height_; }  // tmHeight: a label's cell
  int Ascent() const { return ascent_; }
  GdiStroke Underline() const { return underline_; }
  GdiStroke Strikeout() const { return strikeout_; }

 private:
  struct Deleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  std::unique_ptr<std::remove_pointer_t<HFONT>, Deleter> font_;
  int height_ = 0;
  int ascent_ = 0;
  GdiStroke underline_;
  GdiStroke strikeout_;
};

}  // namespace fw
