#include "toolkit/GroupBox.h"

#include "toolkit/Application.h"
#include "toolkit/Bevels.h"
#include "toolkit/Form.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

namespace {
constexpr int kCaptionIndent = 8;
}

TRect TGroupBox::CaptionRect(TextSystem& textSystem) const {
  TextExtent extent = textSystem.Measure(Font().Spec(), Caption());
  return TRect::FromSize(kCaptionIndent, 0, extent.width, extent.height);
}

void TGroupBox::TextChanged() {
  if (Loading() || !Showing()) return;
  // The strip across the top holds the caption however long it was or is now.
  TPoint o = OriginOnForm();
  int height = CaptionRect(Application().GetTextSystem()).Height();
  Form().InvalidateRect(TRect::FromSize(o.x, o.y, Width(), height));
}

void TGroupBox::Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const {
  TRect area = TRect::FromSize(origin.x, origin.y, Width(), Height());
  canvas.FillRect(area, ColorToPixel(Color()));
  TRect caption = CaptionRect(textSystem).Offset(origin.x, origin.y);
  TRect frame = area;
  frame.top += caption.Height() / 2 - 1;
  DrawEtchedFrame(canvas, frame);
  if (!Caption().empty()) {
    canvas.FillRect(caption, ColorToPixel(Color()));
    textSystem.Draw(canvas, caption.left, caption.top, Font().Spec(), Caption(),
                    ColorToPixel(Font().Color()));
  }
  PaintControls(canvas, textSystem, origin);
}

}  // namespace fw
