#pragma once

#include "platform/TextSystem.h"

namespace fw {

// Text through GDI, plainly: measured with GetTextExtentPoint32W, drawn greyscale-antialiased
// through a scratch DIB and blended onto the canvas. It holds the place of the GDI text system.
class StandInText final : public TextSystem {
 public:
  void Preload() override {}
  TextExtent Measure(const FontSpec& font, std::string_view utf8) override;
  void Draw(Canvas& canvas, int x, int y, const FontSpec& font, std::string_view utf8,
            Pixel color) override;
};

}  // namespace fw
