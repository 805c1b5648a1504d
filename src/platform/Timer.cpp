/*
 * Ties a timer component to one entry in the application's timer queue, held from construction to
 * destruction. Changes of interval or enabled state end in Restart, which starts or stops that
 * entry; when it fires, the queue's callback calls OnTimer if one is set.
 */
#include "platform/Timer.h"

#include "platform/Application.h"
#include "platform/layout/PropertyValue.h"

namespace fw {

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), queue_(Application().Timers()), id_(queue_.Add([this] {
        if (OnTimer) OnTimer(this);
      })) {
  Restart();
}

TTimer::~TTimer() { queue_.Remove(id_); }

void TTimer::SetInterval(int milliseconds) {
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
  // An interval of 0 keeps the timer stopped even while enabled.
  if (enabled_ && interval_ > 0)
    queue_.Start(id_, std::chrono::milliseconds(interval_));
  else
    queue_.Stop(id_);
}

bool TTimer::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Interval") {
    int interval = value.Int();
    if (interval < 0) value.Fail("an interval cannot be negative");
    SetInterval(interval);
  } else if (name == "Enabled") {
    SetEnabled(value.Bool());
  } else if (name == "OnTimer") {
    OnTimer = value.Handler();
  } else {
    return TComponent::SetProperty(name, value);
  }
  return true;
}

}  // namespace fw
