/*
 * Holds a font's settings and publishes them as layout properties. Each setter returns early when
 * nothing changes, so OnChange fires only for real changes, and Spec converts the settings for the
 * text engine.
 */
#include "toolkit/Font.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace fw {

void TFont::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

FontSpec TFont::Spec() const {
  FontSpec spec;
  spec.name = name_;
  // Flips the sign: the stored -11 becomes a character height of 11.
  spec.height = -height_;
  spec.bold = style_ & fsBold;
  spec.italic = style_ & fsItalic;
  spec.underline = style_ & fsUnderline;
  spec.strikeout = style_ & fsStrikeOut;
  return spec;
}

// The setters capture this, so each font, a copy included, has to build its own table.
void TFont::Publish() {
  properties_.Add<std::string>("Name", [this](std::string name) { SetName(std::move(name)); });
  properties_.Add<int>("Height", [this](int height) {
    // The range is checked only for layout values; SetHeight itself takes any number.
    if (height >= 0 || height < -500)
      throw std::invalid_argument(
          "a font height is minus the character height in pixels, between -1 and -500");
    SetHeight(height);
  });
  properties_.Add<TColor>("Color", [this](TColor color) { SetColor(color); });
  properties_.Add<PropertyTable::Names>("Style", [this](const PropertyTable::Names& items) {
    // The order must follow the TFontStyle bits, as the index becomes the shift: fsStrikeOut is at
    // index 3, and 1 << 3 is 8.
    static const char* const kStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    TFontStyles style = 0;
    for (const std::string& item : items) {
      auto known = std::find(std::begin(kStyles), std::end(kStyles), item);
      if (known == std::end(kStyles))
        throw std::invalid_argument("unknown font style '" + item + "'");
      style |= 1 << (known - std::begin(kStyles));
    }
    // Reached only when every name is known, so a bad list leaves the style as it was; a repeated
    // name just sets its bit again.
    SetStyle(style);
  });
  // Text is Unicode throughout; the character set only has to be one we can show.
  static const char* const kCharsets[] = {"DEFAULT_CHARSET", "ANSI_CHARSET", "RUSSIAN_CHARSET"};
  // The setter ignores the chosen index, so a charset changes nothing in the font.
  properties_.AddEnum("Charset", kCharsets, [](int) {});
}

}  // namespace fw
