/*
 * Draws a label's caption and, with AutoSize on, refits its bounds whenever caption, font or
 * AutoSize itself changes, all by way of TextChanged.
 */
#include "platform/Label.h"

#include "platform/Application.h"
#include "platform/layout/PropertyValue.h"

namespace fw {

void TLabel::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  TextChanged();
}

void TLabel::TextChanged() {
  if (Loading()) return;
  // Needed even with AutoSize: SetBounds marks nothing when the new text measures the same size.
  Invalidate();
  if (autoSize_) {
    TextExtent extent = Application().Fonts().Measure(Font().Spec(), Caption());
    SetBounds(Left(), Top(), extent.width, extent.height);
  }
}

bool TLabel::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "AutoSize") {
    SetAutoSize(value.Bool());
    return true;
  }
  return TControl::SetProperty(name, value);
}

void TLabel::Paint(Canvas& canvas, FontEngine& fonts, TPoint origin) const {
  fonts.Draw(canvas, origin.x, origin.y, Font().Spec(), Caption(), ColorToPixel(Font().Color()));
}

}  // namespace fw
