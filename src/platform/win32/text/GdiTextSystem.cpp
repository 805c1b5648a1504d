#include "platform/win32/text/GdiTextSystem.h"

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/text/GdiFont.h"
#include "platform/win32/text/TextScratch.h"
#include "toolkit/Utf8.h"

namespace fw {
namespace {

// A line laid out in one font: its UTF-16 text and where each character's successor starts.
struct Line {
  std::wstring text;
  // One entry per UTF-16 unit, so a character above U+FFFF has two.
  std::vector<INT> advances;
  int width = 0;
};

std::wstring Utf16(std::string_view utf8) {
  std::wstring out;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x10000) {
      out += static_cast<wchar_t>(c);
    } else {
      // Splits the character into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
      // DE00.
      c -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
  }
  return out;
}

}  // namespace

class GdiTextSystem::Impl {
 public:
  GdiFont& Font(const FontSpec& font) {
    // Underline and strikeout are left out of the key because Draw adds them itself, so such
    // variants share one font.
    const auto key = std::make_tuple(font.name, font.height, font.bold, font.italic);
    auto it = fonts_.find(key);
    // References handed out stay valid as the cache grows, since a map does not move its elements.
    if (it == fonts_.end()) it = fonts_.emplace(key, GdiFont(scratch_.Dc(), font)).first;
    return it->second;
  }

  // The extents GetTextExtentPoint32W sums, character by character, so that drawing places each
  // glyph where measuring counted it.
  Line Layout(const GdiFont& font, std::string_view utf8) {
    Line line{Utf16(utf8), {}, 0};
    if (line.text.empty()) return line;
    std::vector<INT> extents(line.text.size());
    const HGDIOBJ previous = SelectObject(scratch_.Dc(), font.Handle());
    SIZE size{};
    const BOOL measured =
        GetTextExtentExPointW(scratch_.Dc(), line.text.data(), static_cast<int>(line.text.size()),
                              0, nullptr, extents.data(), &size);
    // Restored before the check, so a failure does not leave the font selected.
    SelectObject(scratch_.Dc(), previous);
    if (!measured) throw std::runtime_error("Cannot measure text with GDI");
    line.advances.resize(extents.size());
    for (std::size_t i = 0; i < extents.size(); ++i) {
      // Extents are running totals: 7, 15, 20 become advances 7, 8, 5.
      line.advances[i] = extents[i] - (i == 0 ? 0 : extents[i - 1]);
    }
    line.width = size.cx;
    return line;
  }

  TextScratch scratch_;

 private:
  std::map<std::tuple<std::string, int, bool, bool>, GdiFont> fonts_;
};

GdiTextSystem::GdiTextSystem() : impl_(std::make_unique<Impl>()) {}
GdiTextSystem::~GdiTextSystem() = default;

void GdiTextSystem::Preload() {}

TextExtent GdiTextSystem::Measure(const FontSpec& font, std::string_view utf8) {
  const GdiFont& gdi = impl_->Font(font);
  // Empty text has width 0 but still the font's full height.
  return {impl_->Layout(gdi, utf8).width, gdi.Height()};
}

int GdiTextSystem::Ascent(const FontSpec& font) { return impl_->Font(font).Ascent(); }

void GdiTextSystem::Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
                         Pixel color) {
  // Glyphs are rendered at the device size but placed where the layout's measurements put them:
  // advances re-measured at that size would not add up to the scaled width of the line.
  const PixelScale& scale = canvas.Scale();
  const GdiFont& layout = impl_->Font(font);
  Line line = impl_->Layout(layout, utf8);
  FontSpec deviceFont = font;
  deviceFont.height = scale.ToDevice(font.height);
  const GdiFont& gdi = scale.IsIdentity() ? layout : impl_->Font(deviceFont);
  const int left = scale.ToDevice(x), top = scale.ToDevice(y);
  const int right = scale.ToDevice(x + line.width);
  for (int pen = x, i = 0; i < static_cast<int>(line.advances.size()); ++i) {
    const int next = pen + line.advances[i];
    line.advances[i] = scale.ToDevice(next) - scale.ToDevice(pen);
    pen = next;
  }
  const int baseline = top + gdi.Ascent();
  // Italic and some bold glyphs reach past their advances on either side.
  const int overhang = deviceFont.height / 2 + 1;
  const TRect area = TRect{left - overhang, top, right + overhang, top + gdi.Height()}.Intersect(
      canvas.DeviceClip());
  if (!line.text.empty() && !area.Empty()) {
    const std::vector<std::uint8_t>& coverage =
        impl_->scratch_.Render(gdi.Handle(), area.Width(), area.Height(), left - area.left,
                               top - area.top, line.text, line.advances);
    canvas.BlendMask(area.left, area.top, area.Width(), area.Height(), coverage.data(), color);
  }
  auto stroke = [&](GdiStroke s) {
    canvas.FillDeviceRect({left, baseline + s.offset, right, baseline + s.offset + s.thickness},
                          color);
  };
  if (font.underline) stroke(gdi.Underline());
  if (font.strikeout) stroke(gdi.Strikeout());
}

}  // namespace fw
