/*
 * Keeps a form's state, mirrors it to its window once one exists, and turns window events into
 * calls on its controls. Setters store the value first and pass it to the peer only if
 * CreateHandle has made one, so a form can be filled in before its window exists. Changes that
 * show collect as rectangles in InvalidateRect, and PaintInvalid later draws them in one go.
 * Events arrive at OnWindowEvent, which steers the mouse through pressed_ and the keyboard through
 * activeControl_; neither pointer owns its control, so ControlDestroyed must clear them.
 */
#include "toolkit/Form.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/Application.h"
#include "toolkit/CommonProperties.h"
#include "toolkit/Keys.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

namespace {

std::string NegativeSize(const char* what, int size) {
  return std::string("a form's client ") + what + " cannot be negative, not " +
         std::to_string(size);
}

}  // namespace

TForm::TForm(TApplication& application) : TComponent(&application), application_(application) {
  // The position of a name here is cast to TBorderStyle, so the order has to follow that enum.
  static const char* const kBorderStyles[] = {"bsNone", "bsDialog"};
  PropertyTable& published = Published();
  PublishCommonProperties(published, *this);
  published.Add<int>("ClientWidth", [this](int width) { SetClientWidth(width); });
  published.Add<int>("ClientHeight", [this](int height) { SetClientHeight(height); });
  published.AddEnum("BorderStyle", kBorderStyles,
                    [this](int style) { SetBorderStyle(static_cast<TBorderStyle>(style)); });
  published.Add<TNotifyEvent>("OnCreate", [this](TNotifyEvent onCreate) { OnCreate = onCreate; });
  published.Add<TNotifyEvent>("OnClose", [this](TNotifyEvent onClose) { OnClose = onClose; });
  // The value is checked but not stored: 96 passes without effect, anything else throws.
  published.Add<int>("PixelsPerInch", [](int pixelsPerInch) {
    if (pixelsPerInch != 96)
      throw std::invalid_argument("layouts are drawn for 96 pixels per inch");
  });
}

// Controls reach back to their form while they are destroyed, so they go first.
TForm::~TForm() { DestroyComponents(); }

void TForm::SetLeft(int left) {
  if (left == left_) return;
  left_ = left;
  if (peer_) peer_->SetPosition(left_, top_);
}

void TForm::SetTop(int top) {
  if (top == top_) return;
  top_ = top;
  if (peer_) peer_->SetPosition(left_, top_);
}

void TForm::SetClientWidth(int width) {
  if (width < 0) throw std::invalid_argument(NegativeSize("width", width));
  if (width == clientWidth_) return;
  clientWidth_ = width;
  if (peer_) peer_->SetClientSize(clientWidth_, clientHeight_);
  // Runs after the new width is stored, because ClientRect is built from it and InvalidateRect
  // clips to it.
  InvalidateRect(ClientRect());
}

void TForm::SetClientHeight(int height) {
  if (height < 0) throw std::invalid_argument(NegativeSize("height", height));
  if (height == clientHeight_) return;
  clientHeight_ = height;
  if (peer_) peer_->SetClientSize(clientWidth_, clientHeight_);
  InvalidateRect(ClientRect());
}

void TForm::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  if (peer_) peer_->SetCaption(caption_);
}

void TForm::SetBorderStyle(TBorderStyle style) {
  // The style reaches the window only through the WindowParams in CreateHandle, so a later change
  // could not show. Even setting the same style again throws then.
  if (peer_) throw std::logic_error("the frame of a form is fixed once its window exists");
  borderStyle_ = style;
}

void TForm::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  InvalidateRect(ClientRect());
}

void TForm::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible_) {
    // A focus chosen earlier is kept; otherwise the first control of the tab cycle gets it.
    if (!activeControl_) {
      std::vector<TControl*> cycle = FocusCycle();
      if (!cycle.empty()) SetActiveControl(cycle.front());
    }
    // Has to follow the change of visible_, since InvalidateRect ignores a hidden form.
    InvalidateRect(ClientRect());
  } else {
    // Forgets a press in progress, so a button release that arrives after hiding is not delivered
    // to the control.
    pressed_ = nullptr;
  }
  if (peer_) peer_->SetVisible(visible_);
}

void TForm::Show() {
  SetVisible(true);
  if (peer_) peer_->BringToFront();
}

void TForm::Close() {
  // The handler runs before the form is hidden or the application ended, and has no return value
  // with which to stop either.
  if (OnClose) OnClose(this);
  if (application_.MainForm() == this)
    application_.Terminate();
  else
    Hide();
}

void TForm::SetActiveControl(TControl* control) {
  if (control == activeControl_) return;
  TControl* previous = activeControl_;
  // Switched before either control is told, so both already find the new ActiveControl when
  // FocusChanged runs.
  activeControl_ = control;
  if (previous) previous->FocusChanged();
  if (control) control->FocusChanged();
}

namespace {

// Every control of the container and its containers, in creation order.
void CollectControls(const TContainer& container, std::vector<TControl*>& out) {
  for (TControl* c : container.Controls()) {
    // A container comes before its contents, which come before its next sibling.
    out.push_back(c);
    if (const TContainer* inner = c->AsContainer()) CollectControls(*inner, out);
  }
}

}  // namespace

std::vector<TControl*> TForm::FocusCycle() const {
  std::vector<TControl*> all;
  CollectControls(*this, all);
  std::vector<TControl*> focusable;
  for (TControl* c : all)
    if (c->CanFocus()) focusable.push_back(c);
  // Tab orders are compared across the whole form, not within each container. The stable sort
  // leaves equal ones in creation order: controls A, B, C with orders 2, 0, 0 cycle as B, C, A.
  std::stable_sort(focusable.begin(), focusable.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  return focusable;
}

void TForm::CycleFocus() {
  std::vector<TControl*> focusable = FocusCycle();
  if (focusable.empty()) return;
  auto it = std::find(focusable.begin(), focusable.end(), activeControl_);
  // Wraps round from the last control to the first, and also starts at the first when the active
  // control is null or can no longer take the focus. In a cycle A, B, C, Tab on C gives A.
  SetActiveControl(it == focusable.end() || ++it == focusable.end() ? focusable.front() : *it);
}

void TForm::CreateHandle() {
  // A second call keeps the existing window.
  if (peer_) return;
  WindowParams params{caption_,      borderStyle_,          left_, top_, clientWidth_,
                      clientHeight_, application_.AppIcon()};
  peer_ = application_.GetWindowSystem().CreateWindow(params, *this);
  // Catches up with a SetVisible(true) made before there was a peer to pass it to.
  if (visible_) peer_->SetVisible(true);
}

void TForm::InvalidateRect(const TRect& rect) {
  if (!visible_) return;
  TRect area = rect.Intersect(ClientRect());
  if (area.Empty()) return;
  // Overlapping rectangles become their union, which may overlap others in turn.
  for (auto it = invalid_.begin(); it != invalid_.end();) {
    if (it->Intersect(area).Empty()) {
      ++it;
    } else {
      area = area.Union(*it);
      invalid_.erase(it);
      // Starts over because the grown area may now reach rectangles already passed. With
      // {0,0,10,10} and {20,0,30,10} listed, adding {5,0,25,10} grows to {0,0,25,10}, then to
      // {0,0,30,10}, and one rectangle is left. Rectangles that only touch at an edge stay apart,
      // as their intersection is empty.
      it = invalid_.begin();
    }
  }
  invalid_.push_back(area);
}

void TForm::PaintArea(Canvas& canvas, const TRect& area) const {
  // The clip keeps controls that reach beyond the area from drawing outside it; the former clip is
  // put back at the end.
  TRect saved = canvas.IntersectClip(area);
  canvas.FillRect(area, ColorToPixel(color_));
  PaintControls(canvas, application_.GetTextSystem(), {0, 0});
  canvas.SetClip(saved);
}

void TForm::PaintInvalid() {
  if (invalid_.empty() || !visible_ || !peer_) return;
  // The list is taken over before painting, so an area invalidated meanwhile goes into a fresh
  // list for the next call instead of changing the one being walked.
  std::vector<TRect> areas = std::move(invalid_);
  invalid_.clear();
  // Where no control shows, the window system puts the form's colour up itself: a form of one
  // colour, like the dark cover, then costs its pixels neither in painting nor in memory.
  std::vector<TRect> painted;
  std::optional<Canvas> canvas;
  for (const TRect& area : areas) {
    if (!HasControlIn(area)) {
      peer_->Fill(area, ColorToPixel(color_));
      continue;
    }
    // The surface is asked for at the first area that holds a control, then reused for the rest.
    if (!canvas) canvas = peer_->Surface();
    PaintArea(*canvas, area);
    painted.push_back(area);
  }
  if (!painted.empty()) peer_->Present(painted);
}

bool TForm::HasControlIn(const TRect& area) const {
  // Only direct children are tested.
  return std::any_of(Controls().begin(), Controls().end(), [&](const TControl* c) {
    return c->Visible() && !c->BoundsRect().Intersect(area).Empty();
  });
}

// Needs neither a window nor a visible form, and leaves the invalid list as it is.
void TForm::PaintTo(Canvas& canvas) const { PaintArea(canvas, ClientRect()); }

bool TForm::BindField(const std::string& name, TComponent& component) {
  auto it = fields_.find(name);
  // The field's bind function does a dynamic_cast, so a component of the wrong class gives false
  // just as an unknown name does, and the field stays unchanged.
  return it != fields_.end() && it->second.bind(component);
}

TNotifyEvent TForm::FindHandler(const std::string& name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? TNotifyEvent{} : it->second;
}

std::vector<std::string> TForm::UnboundFields() const {
  std::vector<std::string> names;
  for (const auto& [name, field] : fields_)
    if (!field.bound()) names.push_back(name);
  return names;
}

void TForm::ControlDestroyed(TControl& control) {
  // Cleared directly rather than through SetActiveControl, which would call FocusChanged on the
  // control being destroyed.
  if (activeControl_ == &control) activeControl_ = nullptr;
  if (pressed_ == &control) pressed_ = nullptr;
}

void TForm::OnWindowEvent(const WindowEvent& event) {
  // While a modal form is up, the others are only kept drawn and placed.
  const TForm* modal = application_.ModalForm();
  // Close counts as input here, so a form behind a modal one cannot be closed from its window.
  bool input = event.type != WindowEvent::Type::Expose && event.type != WindowEvent::Type::Moved;
  if (input && modal && modal != this) return;
  switch (event.type) {
    case WindowEvent::Type::Close:
      Close();
      break;
    case WindowEvent::Type::Expose:
      InvalidateRect(ClientRect());
      break;
    case WindowEvent::Type::Moved:
      // The window is already there: only Left and Top learn of it, so that a later SetLeft or
      // SetTop to any other place moves it back.
      left_ = event.point.x;
      top_ = event.point.y;
      break;
    case WindowEvent::Type::MouseDown:
      pressed_ = ControlAt(event.point);
      if (pressed_) {
        TPoint o = pressed_->OriginOnForm();
        // Controls take points relative to themselves: a press at (50, 40) on a control whose
        // origin is (30, 25) arrives as (20, 15).
        pressed_->MouseDown({event.point.x - o.x, event.point.y - o.y});
      }
      break;
    case WindowEvent::Type::MouseUp:
      // The control that took the press also gets the release, wherever the pointer is by then;
      // the second argument tells it whether the pointer is still over it. pressed_ is emptied
      // first, so the handler runs with no press pending.
      if (TControl* pressed = std::exchange(pressed_, nullptr)) {
        TPoint o = pressed->OriginOnForm();
        pressed->MouseUp({event.point.x - o.x, event.point.y - o.y},
                         ControlAt(event.point) == pressed);
      }
      break;
    case WindowEvent::Type::KeyDown:
      // Tab is used up here and does not reach the active control.
      if (event.key == kKeyTab)
        CycleFocus();
      else if (activeControl_)
        activeControl_->KeyDown(event.key);
      break;
    case WindowEvent::Type::KeyUp:
      if (activeControl_) activeControl_->KeyUp(event.key);
      break;
  }
}

}  // namespace fw
