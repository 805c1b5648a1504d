#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/Colors.h"
#include "toolkit/Properties.h"
#include "toolkit/TextSystem.h"

namespace fw {

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

// A control's font. Height is stored as the layouts write it: negative, minus the character height
// in pixels. Changes are reported to the owning control so it can resize and repaint.
class TFont {
 public:
  TFont() { Publish(); }
  TFont(const TFont& other)
      : name_(other.name_), height_(other.height_), color_(other.color_), style_(other.style_) {
    Publish();
  }
  TFont& operator=(const TFont&) = delete;

  const std::string& Name() const { return name_; }
  int Height() const { return height_; }
  TColor Color() const { return color_; }
  TFontStyles Style() const { return style_; }
  void SetName(std::string name);
  void SetHeight(int height);
  void SetColor(TColor color);
  void SetStyle(TFontStyles style);

  // What the text engine needs to measure and draw in this font.
  FontSpec Spec() const;

  // "Name", "Height", "Color", "Style" and "Charset": forms and controls publish them after
  // "Font.".
  const PropertyTable& Properties() const { return properties_; }

  std::function<void()> OnChange;

 private:
  void Publish();
  void Changed() {
    if (OnChange) OnChange();
  }

  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;
  PropertyTable properties_;
};

}  // namespace fw
