#pragma once

#include "toolkit/Component.h"
#include "toolkit/TimerQueue.h"

namespace fw {

// Raises OnTimer every Interval milliseconds while Enabled, on the user-interface thread. It runs
// from the moment it is built.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent& owner);
  ~TTimer() override;
  std::string_view ClassName() const override { return "TTimer"; }

  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

 private:
  void Restart();

  TimerQueue& queue_;
  TimerQueue::Id id_;
  int interval_ = 1000;
  bool enabled_ = true;
};

}  // namespace fw
