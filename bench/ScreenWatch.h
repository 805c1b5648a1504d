#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "Child.h"

namespace bench {

struct ScreenEvent {
  enum class Kind { Map, Unmap, Damage };
  Kind kind;
  Clock::time_point at;  // when the benchmark read it
  Window window = 0;
};

// Watches the whole screen of $DISPLAY from outside: every window mapped or unmapped, and every
// drawing anywhere (damage on the root window covers all windows beneath it).
class ScreenWatch {
 public:
  // Throws when there is no display or it lacks the DAMAGE extension.
  ScreenWatch();
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // The next event, or nothing once `until` has passed.
  std::optional<ScreenEvent> Next(Clock::time_point until);
  // The window's _NET_WM_NAME (UTF-8), empty if it has none.
  std::string Title(Window window);

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  unsigned long damage_ = 0;
  int damageEvent_ = 0;
};

}  // namespace bench
