#pragma once

#include <optional>

#include "platform/win32/system/Win32.h"
#include "toolkit/Clock.h"

namespace fw {

// The loop's only wait: for window messages, or until a time has passed. Windows' plain timeouts
// are whole milliseconds on a tick of 15.6 ms; a high-resolution waitable timer (Windows 10 1803
// and later) wakes within a millisecond without raising the whole system's timer rate, as
// timeBeginPeriod would for as long as the program runs. Without one, waits end on the next tick
// after the time: late, but never early and never drifting, since the deadlines are absolute.
class MessageWait {
 public:
  MessageWait();
  ~MessageWait();
  MessageWait(const MessageWait&) = delete;
  MessageWait& operator=(const MessageWait&) = delete;

  // Returns once input is waiting in the thread's queue, or once `time` has passed (not before);
  // without a time, only for input.
  void For(std::optional<Duration> time);

 private:
  HANDLE timer_;
};

}  // namespace fw
