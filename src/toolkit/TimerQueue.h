#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/Clock.h"

namespace fw {

// Every timer of the application, on absolute deadlines: a timer started at S with interval T is
// due at S + kT, so it never drifts. The queue reads the clock once per round (SetNow); timers
// started in a round start at that instant, so timers built together share their phase exactly and
// fall due together, in the order they were added. After a stall each due timer fires once and
// moves on to its first deadline after the round's instant, keeping its phase.
class TimerQueue {
 public:
  using Id = std::uint64_t;

  Id Add(std::function<void()> onDue);
  void Remove(Id id);
  // (Re)starts the timer from the current round's instant; a zero interval or disabled timer waits.
  void Start(Id id, Duration interval);
  void Stop(Id id);

  void SetNow(Instant now) { now_ = now; }
  Instant Now() const { return now_; }
  std::optional<Instant> NextDeadline() const;
  // Fires every timer due at the round's instant, earliest deadline first, ties in order of Add.
  void FireDue();

 private:
  struct Entry {
    Id id;
    std::function<void()> onDue;
    bool running = false;
    Instant start{};
    Duration interval{};
    Instant deadline{};
  };
  Entry* Find(Id id);

  std::vector<Entry> entries_;  // in order of Add, so ids ascend
  Id nextId_ = 1;
  Instant now_{};
};

}  // namespace fw
