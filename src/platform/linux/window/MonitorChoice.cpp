#include "platform/linux/window/MonitorChoice.h"

namespace fw {

TRect ChooseMonitor(std::span<const MonitorOption> monitors, const TRect& screen) {
  for (const MonitorOption& m : monitors)
    if (m.primary) return m.area;
  return monitors.empty() ? screen : monitors.front().area;
}

}  // namespace fw
