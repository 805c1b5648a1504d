#include "platform/win32/text/GdiFont.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fw {
namespace {

std::string Describe(const FontSpec& font) {
  return "\"" + font.name + "\" at " + std::to_string(font.height) + " px";
}

LOGFONTW Logical(const FontSpec& font) {
  LOGFONTW logical{};
  logical.lfHeight = -font.height;
  logical.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  logical.lfItalic = font.italic;
  logical.lfCharSet = RUSSIAN_CHARSET;
  logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  // Greyscale, so that the coverage is one number per pixel whatever the user's ClearType
  // setting, and the colour is ours to blend over any background.
  logical.lfQuality = ANTIALIASED_QUALITY;
  logical.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, font.name.data(),
                          static_cast<int>(font.name.size()), logical.lfFaceName, LF_FACESIZE - 1);
  if (length <= 0 && !font.name.empty()) {
    throw std::runtime_error("Font name " + Describe(font) + " is not a Windows face name");
  }
  logical.lfFaceName[std::max(length, 0)] = L'\0';
  return logical;
}

// Restores a device context's font when it goes, exceptions or not.
class Selected {
 public:
  Selected(HDC dc, HFONT font) : dc_(dc), previous_(SelectObject(dc, font)) {}
  ~Selected() { SelectObject(dc_, previous_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

GdiFont::GdiFont(HDC dc, const FontSpec& font) {
  if (font.height <= 0) {
    throw std::runtime_error("Font \"" + font.name + "\" needs a positive height, not " +
                             std::to_string(font.height));
  }
  const LOGFONTW logical = Logical(font);
  font_.reset(CreateFontIndirectW(&logical));
  if (!font_) throw std::runtime_error("Cannot create the font " + Describe(font));
  const Selected selected(dc, font_.get());
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc, &metrics)) {
    throw std::runtime_error("Cannot read the metrics of the font " + Describe(font));
  }
  height_ = metrics.tmHeight;
  ascent_ = metrics.tmAscent;
  OUTLINETEXTMETRICW outline{};
  outline.otmSize = sizeof outline;
  if (GetOutlineTextMetricsW(dc, sizeof outline, &outline) != 0) {
    underline_ = {-outline.otmsUnderscorePosition, std::max(1, int(outline.otmsUnderscoreSize))};
    strikeout_ = {-outline.otmsStrikeoutPosition, std::max(1, int(outline.otmsStrikeoutSize))};
  } else {
    // A bitmap font has no outline metrics: a line just below the baseline, one through the
    // middle of the small letters.
    const int thickness = std::max(1, font.height / 16);
    underline_ = {1, thickness};
    strikeout_ = {-(metrics.tmAscent - metrics.tmInternalLeading) / 3, thickness};
  }
}

}  // namespace fw
