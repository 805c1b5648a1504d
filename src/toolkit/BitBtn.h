#pragma once

#include "toolkit/Control.h"

namespace fw {

// A push button without a picture: raised face, centred caption in its own font. It takes the
// focus, and is pressed by the mouse, or by Space or Enter while focused; a cancel button also by
// Escape.
class TBitBtn : public TControl {
 public:
  explicit TBitBtn(TForm& form);
  std::string_view ClassName() const override { return "TBitBtn"; }

  bool CanFocus() const override { return Showing(); }
  bool Down() const { return down_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }

  void Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const override;

  void MouseDown(TPoint p) override;
  void MouseUp(TPoint p, bool inside) override;
  void KeyDown(int key) override;
  void KeyUp(int key) override;

 private:
  void SetDown(bool down);

  bool down_ = false;
  bool spaceHeld_ = false;
  bool cancel_ = false;
};

}  // namespace fw
