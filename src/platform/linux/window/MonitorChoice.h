#pragma once

#include <span>

#include "toolkit/Geometry.h"

namespace fw {

// One of the monitors RandR describes, on the root window.
struct MonitorOption {
  TRect area;
  bool primary;
};

// Where our coordinates start: the primary monitor, else the first one, else (no RandR, or no
// monitor) the whole screen. Monitors outside the screen do not count.
TRect ChooseMonitor(std::span<const MonitorOption> monitors, const TRect& screen);

}  // namespace fw
