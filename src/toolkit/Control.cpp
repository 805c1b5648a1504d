/*
 * Keeps controls in z-ordered containers, paints and hit-tests them, and reports changed areas to
 * the form. Each control stores bounds relative to its parent, or to the form when it has none,
 * and OriginOnForm adds these up whenever an area must be marked for repainting. Property setters
 * and direct calls share the same methods, so both mark the same areas.
 */
#include "toolkit/Control.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/CommonProperties.h"
#include "toolkit/Form.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

void TContainer::RemoveControl(TControl& control) { std::erase(controls_, &control); }

void TContainer::PaintControls(Canvas& canvas, TextSystem& textSystem, TPoint origin) const {
  for (const TControl* c : controls_) {
    if (!c->Visible()) continue;
    TRect area = c->BoundsRect().Offset(origin.x, origin.y);
    if (area.Intersect(canvas.Clip()).Empty()) continue;
    // The clip shrinks to the child's area, so a child cannot paint outside its bounds, and is
    // restored before the next sibling.
    TRect saved = canvas.IntersectClip(area);
    c->Paint(canvas, textSystem, {area.left, area.top});
    canvas.SetClip(saved);
  }
}

TControl* TContainer::ControlAt(TPoint p) const {
  // Runs backwards because the last control is painted on top. A container that is hit offers the
  // point to its children first and answers itself only when none of them takes it.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible() || !c->BoundsRect().Contains(p)) continue;
    if (const TContainer* inner = c->AsContainer()) {
      if (TControl* hit = inner->ControlAt({p.x - c->Left(), p.y - c->Top()})) return hit;
    }
    return c;
  }
  return nullptr;
}

TControl::TControl(TForm& form) : TComponent(&form), form_(form) {
  // Needed because the font does not know its control; this is how a font change reaches an
  // overridden TextChanged.
  font_.OnChange = [this] { TextChanged(); };
  form_.InsertControl(*this);
  PropertyTable& published = Published();
  PublishCommonProperties(published, *this);
  published.Add<int>("Width", [this](int width) { SetWidth(width); });
  published.Add<int>("Height", [this](int height) { SetHeight(height); });
  published.Add<bool>("Visible", [this](bool visible) { SetVisible(visible); });
  published.Add<bool>("ParentColor", [this](bool parentColor) { parentColor_ = parentColor; });
  // Every control carries its own font; inheriting one is not supported.
  published.Add<bool>("ParentFont", [](bool parentFont) {
    if (parentFont)
      throw std::invalid_argument("ParentFont = True is not supported; give the control its font");
  });
  published.Add<TNotifyEvent>("OnClick", [this](TNotifyEvent onClick) { OnClick = onClick; });
}

void TControl::PublishTabOrder() {
  Published().Add<int>("TabOrder", [this](int order) {
    if (order < 0) throw std::invalid_argument("a tab order cannot be negative");
    tabOrder_ = order;
  });
}

// Container() reads parent_, so the parent and the form must both still be alive when a control is
// destroyed.
TControl::~TControl() {
  Container().RemoveControl(*this);
  Form().ControlDestroyed(*this);
}

TContainer& TControl::Container() const {
  if (parent_ && parent_->AsContainer()) return *parent_->AsContainer();
  return Form();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become 0.
  TRect next = TRect::FromSize(left, top, std::max(width, 0), std::max(height, 0));
  if (next == bounds_) return;
  // Marks the old area before the move and the new one after it: going from left 10 to 30 at width
  // 50 marks 10 to 60, then 30 to 80.
  Invalidate();
  bounds_ = next;
  Invalidate();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Invalidate ignores hidden controls, so mark the area whichever way it changed.
  TPoint o = OriginOnForm();
  Form().InvalidateRect(TRect::FromSize(o.x, o.y, Width(), Height()));
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  TextChanged();
}

TColor TControl::Color() const {
  // Asks the parent, which may itself defer to its own parent, ending at the form.
  if (parentColor_) return parent_ ? parent_->Color() : Form().Color();
  return color_;
}

void TControl::SetColor(TColor color) {
  // An inherited colour still has to be replaced when the value equals color_, since the control
  // must stop following its parent.
  if (color == color_ && !parentColor_) return;
  color_ = color;
  parentColor_ = false;
  Invalidate();
}

void TControl::SetParent(TControl* parent) {
  if (parent && !parent->AsContainer())
    throw std::logic_error(std::string(parent->ClassName()) + " cannot hold controls");
  // Must run before parent_ changes, because Container() finds the old list through it. Inserting
  // at the end then makes the control topmost among its new siblings. The bounds keep their
  // numbers but now count from the new parent.
  Container().RemoveControl(*this);
  parent_ = parent;
  Container().InsertControl(*this);
  Invalidate();
}

TPoint TControl::OriginOnForm() const {
  TPoint p{Left(), Top()};
  // A control at (5, 5) in a parent at (100, 50) on the form comes out at (105, 55).
  for (const TControl* c = parent_; c; c = c->parent_) {
    p.x += c->Left();
    p.y += c->Top();
  }
  return p;
}

bool TControl::Focused() const { return Form().ActiveControl() == this; }

void TControl::Invalidate() const {
  if (!Showing()) return;
  TPoint o = OriginOnForm();
  Form().InvalidateRect(TRect::FromSize(o.x, o.y, Width(), Height()));
}

void TControl::MouseDown(TPoint) {}

void TControl::MouseUp(TPoint, bool inside) {
  if (inside) Click();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::Loaded() {
  // Cleared first, so that a TextChanged override called here sees Loading() as false.
  loading_ = false;
  TextChanged();
}

}  // namespace fw
