#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/TextSystem.h"

namespace fw {

// Text through FreeType and fontconfig, sized like the original program's labels on a 96-dpi
// Windows machine: hinted advances summed without kerning or shaping, cell height from the face's
// Windows ascent and descent. Fonts are looked up on first use and cached.
class FontEngine final : public TextSystem {
 public:
  // `programName` starts what it says on stderr (another family drawing a face).
  explicit FontEngine(std::string programName = {});
  ~FontEngine() override;
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;

  // Loads the font configuration on a thread of its own.
  void Preload() override;
  // Looked up on the configuration's thread while it runs.
  void Expect(const FontSpec& font) override;
  TextExtent Measure(const FontSpec& font, std::string_view utf8) override;
  int Ascent(const FontSpec& font) override;
  // Glyphs antialiased by their coverage.
  void Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
            Pixel color) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
