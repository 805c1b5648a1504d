#include "platform/sdl/XDisplay.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fw {

void WaitForDisplay(Display* display, std::optional<std::chrono::nanoseconds> timeout) {
  // Xlib may hold events it read while we were drawing; then there is nothing to wait for.
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  if (!timeout) {
    while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
    }
    return;
  }
  if (*timeout <= std::chrono::nanoseconds::zero()) return;
  timespec t{static_cast<time_t>(timeout->count() / 1'000'000'000),
             static_cast<long>(timeout->count() % 1'000'000'000)};
  ppoll(&fd, 1, &t, nullptr);
}

void EndOnDisplayLoss() {
  XSetIOErrorHandler([](Display* display) -> int {
    std::fprintf(stderr, "fakewipe: lost the connection to the X display %s\n",
                 DisplayString(display));
    // Other threads (sound) may still run: leave without running anyone's destructors.
    std::_Exit(1);
  });
}

}  // namespace fw
