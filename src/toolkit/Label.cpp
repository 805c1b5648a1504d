/*
 * Draws a caption and, with AutoSize on, fits the label's bounds to the measured text whenever
 * TextChanged runs.
 */
#include "toolkit/Label.h"

#include "toolkit/Application.h"

namespace fw {

TLabel::TLabel(TForm& form) : TControl(form) {
  Published().Add<bool>("AutoSize", [this](bool autoSize) { SetAutoSize(autoSize); });
}

void TLabel::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  TextChanged();
}

void TLabel::TextChanged() {
  if (Loading()) return;
  // Comes before the resize, while the bounds are still those of the old text.
  Invalidate();
  if (autoSize_) {
    TextExtent extent = Application().GetTextSystem().Measure(Font().Spec(), Caption());
    // Left and Top are passed back unchanged, so only the size follows the text.
    SetBounds(Left(), Top(), extent.width, extent.height);
  }
}

void TLabel::Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const {
  textSystem.Draw(canvas, origin.x, origin.y, Font().Spec(), Caption(),
                  ColorToPixel(Font().Color()));
}

}  // namespace fw
