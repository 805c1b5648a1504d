#include "platform/linux/window/MonitorChoice.h"

namespace fw {

namespace {

// A monitor the screen does not reach shows nothing of what is placed on it.
bool OnScreen(const MonitorOption& m, const TRect& screen) {
  return !m.area.Intersect(screen).Empty();
}

}  // namespace

TRect ChooseMonitor(std::span<const MonitorOption> monitors, const TRect& screen) {
  const MonitorOption* first = nullptr;
  for (const MonitorOption& m : monitors) {
    if (!OnScreen(m, screen)) continue;
    if (m.primary) return m.area;
    if (!first) first = &m;
  }
  return first ? first->area : screen;
}

}  // namespace fw
