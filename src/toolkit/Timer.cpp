/*
 * Ties a component to one entry in the application's timer queue, added on construction and
 * removed on destruction. Changes of interval or enablement go through Restart, which starts or
 * stops that entry.
 */
#include "toolkit/Timer.h"

#include <stdexcept>

#include "toolkit/Application.h"

namespace fw {

TTimer::TTimer(TComponent& owner)
    : TComponent(&owner), queue_(Application().Timers()), id_(queue_.Add([this] {
        // OnTimer is looked up at each firing, so it may be assigned or replaced after
        // construction.
        if (OnTimer) OnTimer(this);
      })) {
  PropertyTable& published = Published();
  published.Add<int>("Interval", [this](int interval) {
    if (interval < 0) throw std::invalid_argument("an interval cannot be negative");
    SetInterval(interval);
  });
  published.Add<bool>("Enabled", [this](bool enabled) { SetEnabled(enabled); });
  published.Add<TNotifyEvent>("OnTimer", [this](TNotifyEvent onTimer) { OnTimer = onTimer; });
  Restart();
}

TTimer::~TTimer() { queue_.Remove(id_); }

void TTimer::SetInterval(int milliseconds) {
  // An unchanged interval must not restart the timer, which would lose its phase.
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() {
  if (enabled_ && interval_ > 0)
    queue_.Start(id_, std::chrono::milliseconds(interval_));
  else
    queue_.Stop(id_);
}

}  // namespace fw
