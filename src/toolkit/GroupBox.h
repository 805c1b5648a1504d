#pragma once

#include "toolkit/Control.h"

namespace fw {

// An etched frame holding other controls, its caption set into the top edge in its own font.
class TGroupBox : public TControl, public TContainer {
 public:
  using TControl::TControl;
  std::string_view ClassName() const override { return "TGroupBox"; }

  void Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const override;
  TContainer* AsContainer() override { return this; }
  // Where the caption is written, relative to the box.
  TRect CaptionRect(TextSystem& textSystem) const;

 protected:
  // Only the caption shows the font, so a font change repaints the caption alone.
  void TextChanged() override;

 private:
  // The caption as last measured: what the screen shows of it.
  struct Measured {
    const TextSystem* system = nullptr;
    std::string caption;
    FontSpec font;
    TextExtent extent;
  };
  mutable Measured measured_;
};

}  // namespace fw
