#pragma once

#include <chrono>

namespace fw {

using Duration = std::chrono::nanoseconds;
// An instant on a monotonic clock, as the time since that clock's (arbitrary) epoch.
using Instant = std::chrono::nanoseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  Instant Now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
};

// Time that moves only when told to: whole shows run on it in milliseconds.
class VirtualClock final : public Clock {
 public:
  Instant Now() const override { return now_; }
  void Set(Instant t) { now_ = t; }
  void Advance(Duration d) { now_ += d; }

 private:
  Instant now_{std::chrono::seconds(1000)};
};

}  // namespace fw
