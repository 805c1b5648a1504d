/*
 * Turns mouse and key input into a pressed look and a click, and paints the button to match. The
 * look follows down_, which changes through SetDown so that a repaint is asked for only on a real
 * change. The mouse and Space click on release; Enter, and Escape on a cancel button, click as the
 * key goes down.
 */
#include "toolkit/BitBtn.h"

#include "toolkit/Bevels.h"
#include "toolkit/Form.h"
#include "toolkit/Keys.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

TBitBtn::TBitBtn(TForm& form) : TControl(form) { PublishTabOrder(); }

void TBitBtn::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  Invalidate();
}

void TBitBtn::MouseDown(TPoint) {
  Form().SetActiveControl(this);
  SetDown(true);
}

void TBitBtn::MouseUp(TPoint, bool inside) {
  if (!down_) return;
  // The button comes up before Click, so the handler already finds Down() false.
  SetDown(false);
  if (inside) Click();
}

void TBitBtn::KeyDown(int key) {
  if (key == kKeySpace) {
    spaceHeld_ = true;
    SetDown(true);
  } else if (key == kKeyEnter || (key == kKeyEscape && cancel_)) {
    Click();
  }
}

void TBitBtn::KeyUp(int key) {
  // A Space release counts only if its press arrived here too, not at a control that had the focus
  // before.
  if (key != kKeySpace || !spaceHeld_) return;
  spaceHeld_ = false;
  SetDown(false);
  Click();
}

void TBitBtn::Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const {
  TRect area = TRect::FromSize(origin.x, origin.y, Width(), Height());
  canvas.FillRect(area, ColorToPixel(clBtnFace));
  TRect face = area;
  if (Focused()) {
    // The focused button carries a black outline around its edge.
    Pixel black = ColorToPixel(clBlack);
    canvas.HLine(area.left, area.right, area.top, black);
    canvas.HLine(area.left, area.right, area.bottom - 1, black);
    canvas.VLine(area.left, area.top, area.bottom, black);
    canvas.VLine(area.right - 1, area.top, area.bottom, black);
    // Moves the edge in by one pixel so that it does not paint over the outline.
    face = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  }
  if (down_) {
    Pixel shadow = ColorToPixel(clBtnShadow);
    canvas.HLine(face.left, face.right, face.top, shadow);
    canvas.HLine(face.left, face.right, face.bottom - 1, shadow);
    canvas.VLine(face.left, face.top, face.bottom, shadow);
    canvas.VLine(face.right - 1, face.top, face.bottom, shadow);
  } else {
    DrawRaisedEdge(canvas, face);
  }
  TextExtent text = textSystem.Measure(Font().Spec(), Caption());
  int shift = down_ ? 1 : 0;
  // Centred in area, not face, so gaining focus does not move the caption. A width of 75 and text
  // 20 wide give an offset of 27, or 28 while pressed.
  int x = area.left + (area.Width() - text.width) / 2 + shift;
  int y = area.top + (area.Height() - text.height) / 2 + shift;
  textSystem.Draw(canvas, x, y, Font().Spec(), Caption(), ColorToPixel(Font().Color()));
  if (Focused())
    DrawFocusRect(canvas, {face.left + 3, face.top + 3, face.right - 3, face.bottom - 3});
}

}  // namespace fw
