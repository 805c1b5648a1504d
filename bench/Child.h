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
  // Where the resident set is now (/proc/PID/smaps), in KiB.
  long librariesKib = 0;  // shared libraries, the program's own file among them
  long anonymousKib = 0;  // heap, stacks and anonymous mappings
  long fontsKib = 0;      // font files mapped
  long sharedKib = 0;     // shared memory (window images)
  long otherKib = 0;      // any other file: locale archives, caches
};

// CPU time (user + system) so far of the threads still running.
struct ThreadTimes {
  std::chrono::nanoseconds main{};    // the process's first thread
  std::chrono::nanoseconds others{};  // every other live thread
};

// CPU time (user + system) so far of every live thread of a process the benchmark did not start
// (an X server, a sound server); zero if it is gone.
std::chrono::nanoseconds ProcessCpu(pid_t pid);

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
  pid_t Pid() const { return pid_; }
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
