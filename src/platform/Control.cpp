/*
 * Keeps the tree of controls in a form: which container holds each, where it lies, and how
 * painting, hit-testing and repaint requests travel through it. Bounds are relative to the parent,
 * so painting adds offsets going down, ControlAt subtracts them, and Invalidate sums them up to
 * the form. A container's list runs from back to front: later controls paint over earlier ones and
 * are asked first for a point.
 */
#include "platform/Control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Form.h"
#include "platform/layout/PropertyValue.h"
#include "platform/paint/Canvas.h"

namespace fw {

void TContainer::RemoveControl(TControl& control) { std::erase(controls_, &control); }

void TContainer::PaintControls(Canvas& canvas, FontEngine& fonts, TPoint origin) const {
  for (const TControl* c : controls_) {
    if (!c->Visible()) continue;
    TRect area = c->BoundsRect().Offset(origin.x, origin.y);
    if (area.Intersect(canvas.Clip()).Empty()) continue;
    // The control can draw only inside its own area and the clip already in force; the old clip
    // returns before the next sibling.
    TRect saved = canvas.IntersectClip(area);
    c->Paint(canvas, fonts, {area.left, area.top});
    canvas.SetClip(saved);
  }
}

TControl* TContainer::ControlAt(TPoint p) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible() || !c->BoundsRect().Contains(p)) continue;
    if (const TContainer* inner = c->AsContainer()) {
      // The point moves into the container's coordinates: (30, 40) over a container at (10, 15)
      // becomes (20, 25). With no child hit, the container itself is the answer.
      if (TControl* hit = inner->ControlAt({p.x - c->Left(), p.y - c->Top()})) return hit;
    }
    return c;
  }
  return nullptr;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.OnChange = [this] { TextChanged(); };
  Form().InsertControl(*this);
}

TControl::~TControl() {
  Container().RemoveControl(*this);
  Form().ControlDestroyed(*this);
}

TContainer& TControl::Container() const {
  if (parent_ && parent_->AsContainer()) return *parent_->AsContainer();
  return Form();
}

// The cast is unchecked: a control's owner must be a form.
TForm& TControl::Form() const { return static_cast<TForm&>(*Owner()); }

void TControl::SetBounds(int left, int top, int width, int height) {
  TRect next = TRect::FromSize(left, top, std::max(width, 0), std::max(height, 0));
  if (next == bounds_) return;
  // Marks the old area and then the new one, so that what the control uncovers is repainted too.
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
  if (parentColor_) return parent_ ? parent_->Color() : Form().Color();
  return color_;
}

void TControl::SetColor(TColor color) {
  // The same colour still counts as a change while the parent's is in use, since setting one ends
  // the inheritance.
  if (color == color_ && !parentColor_) return;
  color_ = color;
  parentColor_ = false;
  Invalidate();
}

void TControl::SetParent(TControl* parent) {
  if (parent && !parent->AsContainer())
    throw std::logic_error(std::string(parent->ClassName()) + " cannot hold controls");
  // Container() depends on parent_, so the control must leave the old list before parent_ changes
  // and join the new one after.
  Container().RemoveControl(*this);
  parent_ = parent;
  Container().InsertControl(*this);
  Invalidate();
}

TPoint TControl::OriginOnForm() const {
  TPoint p{Left(), Top()};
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
  // Cleared first, because a TextChanged such as TLabel's does nothing while loading.
  loading_ = false;
  TextChanged();
}

bool TControl::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Left") {
    SetLeft(value.Int());
  } else if (name == "Top") {
    SetTop(value.Int());
  } else if (name == "Width") {
    SetWidth(value.Int());
  } else if (name == "Height") {
    SetHeight(value.Int());
  } else if (name == "Visible") {
    SetVisible(value.Bool());
  } else if (name == "Caption") {
    SetCaption(value.String());
  } else if (name == "Color") {
    SetColor(value.Color());
  } else if (name == "ParentColor") {
    parentColor_ = value.Bool();
  } else if (name == "ParentFont") {
    // Every control carries its own font; inheriting one is not supported.
    if (value.Bool()) value.Fail("ParentFont = True is not supported; give the control its font");
  } else if (name == "OnClick") {
    OnClick = value.Handler();
  } else if (name.starts_with("Font.")) {
    // "Font.Height" reaches the font as "Height"; a name the font refuses is not offered to
    // TComponent.
    return font_.SetProperty(name.substr(5), value);
  } else {
    return TComponent::SetProperty(name, value);
  }
  return true;
}

}  // namespace fw
