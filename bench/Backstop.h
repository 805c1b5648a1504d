#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Child.h"

namespace bench {

// The last resort against an X server that stops answering: a round trip (a property read, the
// sync when the display closes) waits for its reply for ever, where no deadline of the watch can
// reach it. Once `at` has passed and the watch is not done, this says so on stderr, kills the
// programs it was told of, and ends the watch with status 1.
class Backstop {
 public:
  explicit Backstop(Clock::time_point at);
  ~Backstop();
  Backstop(const Backstop&) = delete;
  Backstop& operator=(const Backstop&) = delete;

  // A program to kill with the watch.
  void Guard(pid_t pid);

 private:
  void Wait();

  std::mutex mutex_;
  std::condition_variable changed_;
  const Clock::time_point at_;
  std::vector<pid_t> pids_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace bench
