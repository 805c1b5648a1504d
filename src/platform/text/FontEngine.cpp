#include "platform/text/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/text/FontResolver.h"
#include "platform/text/SizedFace.h"
#include "platform/text/Utf8.h"

namespace fw {

class FontEngine::Impl {
 public:
  Impl() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("Cannot initialise FreeType");
    library_.reset(library);
    // The classic hinter rounds advances to whole pixels the way the Windows rasterizer did.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &version);
  }

  void Preload() { resolver_.Preload(); }

  SizedFace& Face(const FontSpec& font) {
    if (font.height <= 0) {
      throw std::runtime_error("Font \"" + font.name + "\" needs a positive height, not " +
                               std::to_string(font.height));
    }
    const FontFile& file = resolver_.Resolve(font.name, font.bold, font.italic);
    auto key = std::make_tuple(file, font.height);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
      it =
          faces_.emplace(key, std::make_unique<SizedFace>(library_.get(), file, font.height)).first;
    }
    return *it->second;
  }

 private:
  struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
  };
  // Faces refer to the library, so they are declared after it and destroyed first.
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library_;
  FontResolver resolver_;
  std::map<std::tuple<FontFile, int>, std::unique_ptr<SizedFace>> faces_;
};

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {}
FontEngine::~FontEngine() = default;

void FontEngine::Preload() { impl_->Preload(); }

TextExtent FontEngine::Measure(const FontSpec& font, std::string_view utf8) {
  SizedFace& face = impl_->Face(font);
  int width = 0;
  for (char32_t c : DecodeUtf8(utf8)) width += face.Advance(c);
  return {width, face.Height()};
}

int FontEngine::Ascent(const FontSpec& font) { return impl_->Face(font).Ascent(); }

void FontEngine::Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
                      Pixel color) {
  SizedFace& face = impl_->Face(font);
  const int baseline = y + face.Ascent();
  int pen = x;
  for (char32_t c : DecodeUtf8(utf8)) {
    const GlyphBitmap& glyph = face.Bitmap(c);
    const int left = pen + glyph.left;
    const int top = baseline - glyph.top;
    for (int row = 0; row < glyph.rows; ++row) {
      const std::uint8_t* coverage = glyph.coverage.data() + std::ptrdiff_t(row) * glyph.width;
      for (int col = 0; col < glyph.width; ++col) {
        canvas.BlendPixel(left + col, top + row, color, coverage[col]);
      }
    }
    pen += face.Advance(c);
  }
  auto stroke = [&](Stroke s) {
    canvas.FillRect({x, baseline + s.offset, pen, baseline + s.offset + s.thickness}, color);
  };
  if (font.underline) stroke(face.Underline());
  if (font.strikeout) stroke(face.Strikeout());
}

}  // namespace fw
