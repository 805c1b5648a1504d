#pragma once

#include <string>
#include <vector>

#include "toolkit/Component.h"
#include "toolkit/Font.h"
#include "toolkit/Geometry.h"

namespace fw {

class Canvas;
class TextSystem;
class TControl;
class TForm;

// Holds child controls in z-order (first built is painted first, found last).
class TContainer {
 public:
  const std::vector<TControl*>& Controls() const { return controls_; }
  void InsertControl(TControl& control) { controls_.push_back(&control); }
  void RemoveControl(TControl& control);

 protected:
  ~TContainer() = default;
  // Paints the visible children that meet the canvas clip; `origin` is this container's client
  // top-left on the canvas.
  void PaintControls(Canvas& canvas, TextSystem& textSystem, TPoint origin) const;
  // The topmost visible child under p (in this container's client coordinates), searched deeply.
  TControl* ControlAt(TPoint p) const;

 private:
  std::vector<TControl*> controls_;
};

// A visible part of a form: position relative to its parent's client area, its own font and colour.
class TControl : public TComponent {
 public:
  explicit TControl(TForm& form);
  ~TControl() override;

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible together with every parent up to the form.
  bool Showing() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  TColor Color() const;
  void SetColor(TColor color);

  TControl* Parent() const { return parent_; }
  // The form this control is on (its owner).
  TForm& Form() const { return form_; }
  // Places the control in a container control, or on the form itself with nullptr.
  void SetParent(TControl* parent);
  // Top-left of this control's area in its form's client coordinates.
  TPoint OriginOnForm() const;

  virtual bool CanFocus() const { return false; }
  bool Focused() const;
  // The control's place in its form's focus cycle (ties in the order they were built).
  int TabOrder() const { return tabOrder_; }

  TNotifyEvent OnClick;

  void Loaded() override;

  // Painting, with (origin) the top-left of this control on the canvas.
  virtual void Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const = 0;
  virtual TContainer* AsContainer() { return nullptr; }
  const TContainer* AsContainer() const { return const_cast<TControl*>(this)->AsContainer(); }

  // Input, in this control's own coordinates. The default makes a click of a mouse release over
  // the control that was pressed.
  virtual void MouseDown(TPoint p);
  virtual void MouseUp(TPoint p, bool inside);
  virtual void KeyDown(int key) { (void)key; }
  virtual void KeyUp(int key) { (void)key; }
  virtual void Click();
  virtual void FocusChanged() { Invalidate(); }

  void Invalidate() const;

 protected:
  // For the controls that have a place in the focus cycle.
  void PublishTabOrder();
  bool Loading() const { return loading_; }
  // Called when the text or the font changed; labels size themselves here.
  virtual void TextChanged() { Invalidate(); }

 private:
  TContainer& Container() const;

  TForm& form_;
  TRect bounds_;
  bool visible_ = true;
  bool loading_ = true;
  std::string caption_;
  TFont font_;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  int tabOrder_ = 0;
  TControl* parent_ = nullptr;
};

}  // namespace fw
