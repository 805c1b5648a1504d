#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// What the kernel says of a running program.
struct ProcessStatus {
  long peakRssKib = 0;  // VmHWM
  int threads = 0;
};

// CPU time (user + system) so far of the threads still running.
struct ThreadTimes {
  std::chrono::nanoseconds main{};    // the process's first thread
  std::chrono::nanoseconds others{};  // every other live thread
};

// A program the benchmark started and will end. Its output goes to `log` (or nowhere); its input
// is a pipe that stays open and silent until it is stopped (a progress dialog ends at end of
// input).
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& log);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  Clock::time_point Started() const { return started_; }
  bool Running();
  // Throws if the program is gone.
  ProcessStatus Snapshot() const;
  ThreadTimes Threads() const;
  // Ends it (SIGTERM, then SIGKILL) and returns the CPU time (user + system, all threads) it used.
  std::chrono::microseconds Stop();

 private:
  pid_t pid_ = -1;
  int input_ = -1;  // the write end of its standard input
  std::string name_;
  Clock::time_point started_;
};

}  // namespace bench
