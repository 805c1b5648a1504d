#include "toolkit/GroupBox.h"

#include "toolkit/Application.h"
#include "toolkit/Bevels.h"
#include "toolkit/Form.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

namespace {
constexpr int kCaptionIndent = 8;

TRect CaptionCell(const TextExtent& extent) {
  return TRect::FromSize(kCaptionIndent, 0, extent.width, extent.height);
}

}  // namespace

TRect TGroupBox::CaptionRect(TextSystem& textSystem) const {
  // The caption flashes by its colour alone: measured again only when its text or face changes.
  Measured& m = measured_;
  if (m.system != &textSystem || m.caption != Caption() || !(m.font == Font().Spec())) {
    m = {&textSystem, Caption(), Font().Spec(), textSystem.Measure(Font().Spec(), Caption())};
  }
  return CaptionCell(m.extent);
}

void TGroupBox::TextChanged() {
  if (Loading()) return;
  // Every change of the caption's text or face comes here: as last measured, it is on the screen.
  const TRect before = CaptionCell(measured_.extent);
  const TRect now = CaptionRect(Application().GetTextSystem());
  if (!Showing()) return;
  // The frame's top edge runs through the caption's middle: a caption of another height moves it.
  if (now.Height() != before.Height()) {
    Invalidate();
    return;
  }
  // Otherwise only the caption's cell changed, in its text, width or colour. Drawn at a device
  // size, text may reach a device pixel beyond its cell.
  TPoint o = OriginOnForm();
  const TRect cells = before.Union(now);
  Form().InvalidateRect(
      {o.x + cells.left - 1, o.y + cells.top, o.x + cells.right + 1, o.y + cells.bottom});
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
