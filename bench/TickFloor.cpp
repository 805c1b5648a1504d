// The floor of countdown timing on this machine: a thread that does nothing but sleep in ppoll
// until start + k seconds, as the program's event loop does, and logs how late each wake-up is.
//
//   fw_tick_floor TICKS LOGFILE   appends "tick=K late_ms=X" lines, like fw_tick_log
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fw_tick_floor TICKS LOGFILE\n");
    return 2;
  }
  const int ticks = std::atoi(argv[1]);
  std::FILE* log = std::fopen(argv[2], "w");
  if (!log) {
    std::perror(argv[2]);
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (int k = 1; k <= ticks; ++k) {
    const Clock::time_point deadline = start + k * std::chrono::seconds(1);
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    if (left.count() > 0) {
      timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000),
                       static_cast<long>(left.count() % 1'000'000'000)};
      ppoll(nullptr, 0, &timeout, nullptr);
    }
    const double late = std::chrono::duration<double, std::milli>(Clock::now() - deadline).count();
    std::fprintf(log, "tick=%d late_ms=%.3f\n", k, late);
    std::fflush(log);
  }
  std::fclose(log);
  return 0;
}
