/*
 * Holds a font's name, height, colour and style, and turns them into the FontSpec the font engine
 * measures and draws with. Each setter returns early on an equal value, so Changed runs only for a
 * real difference; SetProperty goes through the same setters after checking what a layout
 * description gives.
 */
#include "platform/Font.h"

#include "platform/layout/PropertyValue.h"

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
  // Heights are stored negative, so a Height of -13 asks for 13 pixels.
  spec.height = -height_;
  spec.bold = style_ & fsBold;
  spec.italic = style_ & fsItalic;
  spec.underline = style_ & fsUnderline;
  spec.strikeout = style_ & fsStrikeOut;
  return spec;
}

bool TFont::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Name") {
    SetName(value.String());
  } else if (name == "Height") {
    int height = value.Int();
    if (height >= 0 || height < -500)
      value.Fail("a font height is minus the character height in pixels, between -1 and -500");
    SetHeight(height);
  } else if (name == "Color") {
    SetColor(value.Color());
  } else if (name == "Style") {
    // Starts from nothing: the set replaces the old style, and an empty one clears it.
    TFontStyles style = 0;
    for (const std::string& item : value.Set()) {
      if (item == "fsBold")
        style |= fsBold;
      else if (item == "fsItalic")
        style |= fsItalic;
      else if (item == "fsUnderline")
        style |= fsUnderline;
      else if (item == "fsStrikeOut")
        style |= fsStrikeOut;
      else
        value.Fail("unknown font style '" + item + "'");
    }
    SetStyle(style);
  } else if (name == "Charset") {
    // Text is Unicode throughout; the character set only has to be one we can show.
    static const char* const kCharsets[] = {"DEFAULT_CHARSET", "ANSI_CHARSET", "RUSSIAN_CHARSET"};
    // The value is looked up but not stored in the font.
    value.Enum(kCharsets);
  } else {
    return false;
  }
  return true;
}

}  // namespace fw
