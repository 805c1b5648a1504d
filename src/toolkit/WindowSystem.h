#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Clock.h"
#include "toolkit/Geometry.h"
#include "toolkit/Icon.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

enum class TBorderStyle { bsNone, bsDialog };

struct WindowEvent {
  enum class Type { Close, MouseDown, MouseUp, KeyDown, KeyUp, Expose, Moved };
  Type type;
  // Client coordinates, for mouse events; for Moved, where the window manager or the user put the
  // outer top-left corner on the screen.
  TPoint point;
  int key = 0;  // one of the kKey* values, for key events
};

class WindowEventSink {
 public:
  virtual void OnWindowEvent(const WindowEvent& event) = 0;

 protected:
  ~WindowEventSink() = default;
};

struct WindowParams {
  std::string caption;  // UTF-8
  TBorderStyle border = TBorderStyle::bsNone;
  int left = 0;  // outer top-left on the screen
  int top = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  const Icon* icon = nullptr;
};

// One top-level window of the window system. It starts hidden.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // Places the outer top-left corner (the frame's, for a framed window).
  virtual void SetPosition(int left, int top) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void BringToFront() = 0;
  // The client area's pixels, valid until the next call on this peer.
  virtual Canvas Surface() = 0;
  // Puts the given parts of the surface on the screen, all at once.
  virtual void Present(const std::vector<TRect>& rects) = 0;
  // Puts one colour on part of the client area, without drawing it on the surface first: the
  // surface there may keep what it had, so what is presented there later must be painted whole.
  virtual void Fill(const TRect& rect, Pixel pixel) = 0;
  // Whether what was presented has reached the screen: false while the window manager has yet to
  // map the window (what is put before then is lost, and put again once it is exposed).
  virtual bool OnScreen() const { return true; }
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual std::unique_ptr<WindowPeer> CreateWindow(const WindowParams& params,
                                                   WindowEventSink& sink) = 0;
  // Returns once an event is pending or at `deadline` (on the application's clock), whichever comes
  // first; without a deadline it waits for an event. It never spins.
  virtual void WaitForEvents(std::optional<Instant> deadline) = 0;
  // Delivers every pending event to its window's sink.
  virtual void DispatchEvents() = 0;
  // The screen's area (its primary monitor's), for centring a window on it.
  virtual TRect Screen() const = 0;
  // What the application does in one round of its loop, less the wait: deliver what is due, fire
  // the timers that are due, repaint. A window system that holds the thread in a loop of its own
  // (on Windows, a title drag or a window menu) runs it from there, so the show goes on; it returns
  // the next deadline. It may throw what a handler threw.
  using Round = std::function<std::optional<Instant>()>;
  virtual void SetRound(Round /*round*/) {}
  // Where the screen's density scales windows, the scale is lowered as far as needed, in steps
  // of a quarter and never below one to one, for `area` (from the screen's corner) to fit it.
  virtual void KeepOnScreen(const TRect& /*area*/) {}
  // Shows the window system's own error box with the message and returns once the user has
  // dismissed it; false where there is none fit for any text, and the application builds its own.
  virtual bool ShowSystemErrorBox(const std::string& /*message*/) { return false; }
};

}  // namespace fw
