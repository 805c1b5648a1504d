#pragma once

#include <chrono>
#include <optional>

typedef struct _XDisplay Display;

namespace fw {

// Waits until the display has an event to read, or the timeout passes (none: for ever). Events
// Xlib has already read count as ready. Kept apart because Xlib's macros clash with our names.
void WaitForDisplay(Display* display, std::optional<std::chrono::nanoseconds> timeout);

// Losing the display (the X server ended or was killed) ends the program at once with status 1
// and a message of ours on stderr; nothing can be shown any more, and nothing is left to save.
void EndOnDisplayLoss();

}  // namespace fw
