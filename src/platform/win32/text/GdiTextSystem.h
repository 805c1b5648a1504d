#pragma once

#include <memory>
#include <string_view>

#include "toolkit/TextSystem.h"

namespace fw {

// Text through GDI, sized as the original program's labels sized themselves on Windows: the
// width GetTextExtentPoint32W gives (advances summed, no kerning), the font's tmHeight as the
// cell. Fonts are made by face name on first use and kept.
class GdiTextSystem final : public TextSystem {
 public:
  GdiTextSystem();
  ~GdiTextSystem() override;
  GdiTextSystem(const GdiTextSystem&) = delete;
  GdiTextSystem& operator=(const GdiTextSystem&) = delete;

  // GDI's fonts are there from the start: nothing to load ahead.
  void Preload() override;
  TextExtent Measure(const FontSpec& font, std::string_view utf8) override;
  int Ascent(const FontSpec& font) override;
  // Glyphs greyscale-antialiased by GDI, blended in `color` by their coverage.
  void Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
            Pixel color) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
