#pragma once

#include <chrono>

typedef struct _XDisplay Display;

namespace fw::test {

// Whether a window manager on `display` takes windows over within `within`: a window manager
// names itself early, while it still reads its settings, and a window mapped in that while may
// never be taken over. So a small window of our own is mapped, again every 2 s, until it carries
// the WM_STATE property a window manager puts on every window it has taken over.
bool AWindowIsManaged(Display* display, std::chrono::milliseconds within);

}  // namespace fw::test
