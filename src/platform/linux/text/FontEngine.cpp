/*
 * Measures and draws text with FreeType, from the font files the resolver picks. Measure, Ascent
 * and Draw turn a FontSpec into a SizedFace through Impl::Face, which opens each file once and
 * keeps one face per file and height. Measure and Draw walk the same decoded characters and sum
 * the same layout advances, so a drawn line spans the scaled width that was measured. The caches
 * take no lock, so these calls belong on one thread.
 */
#include "platform/linux/text/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/linux/text/FontResolver.h"
#include "platform/linux/text/SizedFace.h"
#include "toolkit/Utf8.h"

namespace fw {

class FontEngine::Impl {
 public:
  explicit Impl(std::string programName) : resolver_(std::move(programName)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("Cannot initialise FreeType");
    library_.reset(library);
    // The classic hinter rounds advances to whole pixels the way the Windows rasterizer did.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    // Set before any font is opened, so that all faces get their advances from the same hinter.
    FT_Property_Set(library, "truetype", "interpreter-version", &version);
  }

  void Preload() { resolver_.Preload(); }
  void Expect(const FontSpec& font) { resolver_.Expect(font.name, font.bold, font.italic); }

  // Names that resolve to one file share its OpenFont, and each height gets a SizedFace on top:
  // heights 12 and 20 of one file make one OpenFont and two SizedFaces. Entries are held by
  // pointer and not removed, so a returned reference lasts as long as Impl; Draw relies on this,
  // as it holds two at once.
  SizedFace& Face(const FontSpec& font) {
    if (font.height <= 0) {
      throw std::runtime_error("Font \"" + font.name + "\" needs a positive height, not " +
                               std::to_string(font.height));
    }
    const FontFile& file = resolver_.Resolve(font.name, font.bold, font.italic);
    auto key = std::make_tuple(file, font.height);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
      auto open = fonts_.find(file);
      if (open == fonts_.end())
        open = fonts_.emplace(file, std::make_unique<OpenFont>(library_.get(), file)).first;
      it = faces_.emplace(key, std::make_unique<SizedFace>(*open->second, font.height)).first;
    }
    return *it->second;
  }

 private:
  struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
  };
  // Fonts refer to the library and sizes to their font, so each is declared after what it
  // refers to and destroyed first.
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library_;
  FontResolver resolver_;
  std::map<FontFile, std::unique_ptr<OpenFont>> fonts_;
  std::map<std::tuple<FontFile, int>, std::unique_ptr<SizedFace>> faces_;
};

FontEngine::FontEngine(std::string programName)
    : impl_(std::make_unique<Impl>(std::move(programName))) {}
FontEngine::~FontEngine() = default;

void FontEngine::Preload() { impl_->Preload(); }

void FontEngine::Expect(const FontSpec& font) { impl_->Expect(font); }

TextExtent FontEngine::Measure(const FontSpec& font, std::string_view utf8) {
  SizedFace& face = impl_->Face(font);
  int width = 0;
  for (char32_t c : DecodeUtf8(utf8)) width += face.GlyphOf(c).advance;
  return {width, face.Height()};
}

int FontEngine::Ascent(const FontSpec& font) { return impl_->Face(font).Ascent(); }

void FontEngine::Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
                      Pixel color) {
  // Glyphs are rendered at the device size but placed where the layout's measurements put them:
  // advances re-measured at that size would not add up to the scaled width of the line.
  const PixelScale& scale = canvas.Scale();
  SizedFace& layout = impl_->Face(font);
  FontSpec deviceFont = font;
  deviceFont.height = scale.ToDevice(font.height);
  SizedFace& device = scale.IsIdentity() ? layout : impl_->Face(deviceFont);
  const int baseline = scale.ToDevice(y) + device.Ascent();
  int pen = x;
  for (char32_t c : DecodeUtf8(utf8)) {
    const SizedFace::Glyph& glyph = device.GlyphOf(c);
    const GlyphBitmap& bitmap = glyph.bitmap;
    canvas.BlendMask(scale.ToDevice(pen) + bitmap.left, baseline - bitmap.top, bitmap.width,
                     bitmap.rows, bitmap.coverage.data(), color);
    // The pen stays in layout units and is scaled afresh for each glyph, so rounding does not
    // build up. At a scale of 2, a layout advance of 7 puts the next glyph 14 device pixels on,
    // even if the larger face's own advance is 15.
    pen += &device == &layout ? glyph.advance : layout.GlyphOf(c).advance;
  }
  // Runs from the start to where the pen ended, so empty text gives a rectangle of no width.
  auto stroke = [&](Stroke s) {
    canvas.FillDeviceRect({scale.ToDevice(x), baseline + s.offset, scale.ToDevice(pen),
                           baseline + s.offset + s.thickness},
                          color);
  };
  if (font.underline) stroke(device.Underline());
  if (font.strikeout) stroke(device.Strikeout());
}

}  // namespace fw
