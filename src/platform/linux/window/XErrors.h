#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>

namespace fw {

// What becomes of the X protocol errors of one display. Xlib's own handler would print its text
// and exit() from inside Xlib, whatever else still runs. Two kinds are known to be harmless and
// are dropped:
// - errors of requests made through Tolerate, which are expected to fail at times (attaching
//   shared memory that a server in another IPC namespace, or on another machine, cannot see);
// - BadWindow and BadDrawable naming a window of ours: only another client can have destroyed it
//   (xdotool windowclose), nothing of it can be seen any more, and nothing else depends on it.
// Any other error is kept, and Raise throws it on the user-interface thread once the Xlib call
// that read it has returned, so the run ends through the program's error report.
class XErrors {
 public:
  // Takes the errors of `display`; `ours` says whether a window is one of ours.
  XErrors(::Display* display, std::function<bool(unsigned long window)> ours);
  XErrors(const XErrors&) = delete;
  XErrors& operator=(const XErrors&) = delete;

  // Makes the requests, whose errors are expected and dropped, and waits until the server has
  // done them: true when any of them failed.
  bool Tolerate(const std::function<void()>& requests);
  // Throws std::runtime_error for the first error kept since the last Raise, if any.
  void Raise();

 private:
  static int Handle(::Display* display, XErrorEvent* error);
  void Keep(const XErrorEvent& error);

  ::Display* display_;
  std::function<bool(unsigned long)> ours_;
  std::optional<unsigned long> toleratedFrom_;  // the first request of a Tolerate under way
  bool toleratedFailed_ = false;
  std::optional<XErrorEvent> kept_;
};

}  // namespace fw
