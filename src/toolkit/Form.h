#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Control.h"
#include "toolkit/WindowSystem.h"

namespace fw {

// A top-level window. Left and Top place its outer top-left corner on the screen; its size is
// given as the client size. Its controls come from its layout description, which also binds them
// to the fields and handlers the form class publishes by name.
class TForm : public TComponent, public TContainer, public WindowEventSink {
 public:
  explicit TForm(TApplication& application);
  ~TForm() override;
  std::string_view ClassName() const override { return "TForm"; }
  TApplication& Application() const override { return application_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetLeft(int left);
  void SetTop(int top);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // A negative size is refused (std::invalid_argument).
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  TRect ClientRect() const { return {0, 0, clientWidth_, clientHeight_}; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  void SetBorderStyle(TBorderStyle style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFont& Font() { return font_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Hide() { SetVisible(false); }
  // Makes the form visible and brings it in front of the other windows.
  void Show();
  // The main form's close ends the application; any other form's close hides it.
  void Close();

  TControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TControl* control);

  TNotifyEvent OnCreate;
  TNotifyEvent OnClose;

  // Creates the (hidden) window for the form as it now stands.
  void CreateHandle();
  WindowPeer* Peer() const { return peer_.get(); }

  void InvalidateRect(const TRect& rect);
  // Puts whatever changed on the screen.
  void PaintInvalid();
  // Paints the whole client area onto the canvas (snapshots).
  void PaintTo(Canvas& canvas) const;

  // Binding by name, for the layout: false when the form publishes no such field (or it has
  // another type); an empty event when there is no such handler.
  bool BindField(const std::string& name, TComponent& component);
  TNotifyEvent FindHandler(const std::string& name) const;
  std::vector<std::string> UnboundFields() const;

  void ControlDestroyed(TControl& control);

 protected:
  // Form classes publish their fields and handlers in their constructors.
  template <class C>
  void PublishField(const std::string& name, C*& field) {
    fields_[name] = Field{[&field](TComponent& c) {
                            auto* typed = dynamic_cast<C*>(&c);
                            if (typed) field = typed;
                            return typed != nullptr;
                          },
                          [&field] { return field != nullptr; }};
  }
  template <class F>
  void PublishHandler(const std::string& name, void (F::*method)(TObject*)) {
    F* self = static_cast<F*>(this);
    handlers_[name] = [self, method](TObject* sender) { (self->*method)(sender); };
  }

 private:
  struct Field {
    std::function<bool(TComponent&)> bind;
    std::function<bool()> bound;
  };

  void OnWindowEvent(const WindowEvent& event) override;
  // The controls that can take the focus, in tab order.
  std::vector<TControl*> FocusCycle() const;
  void CycleFocus();
  void PaintArea(Canvas& canvas, const TRect& area) const;
  // Whether a visible control shows in `area` (client coordinates).
  bool HasControlIn(const TRect& area) const;

  TApplication& application_;
  std::unique_ptr<WindowPeer> peer_;
  int left_ = 0;
  int top_ = 0;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  std::string caption_;
  TBorderStyle borderStyle_ = TBorderStyle::bsDialog;
  TColor color_ = clBtnFace;
  TFont font_;
  bool visible_ = false;
  // What needs painting, as rectangles that do not overlap: each tick changes a few small,
  // scattered controls, and one rectangle around them all would repaint most of the window.
  std::vector<TRect> invalid_;
  TControl* activeControl_ = nullptr;
  TControl* pressed_ = nullptr;
  std::map<std::string, Field, std::less<>> fields_;
  std::map<std::string, TNotifyEvent, std::less<>> handlers_;
};

}  // namespace fw
