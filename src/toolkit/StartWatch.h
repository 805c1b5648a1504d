#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fw {

// The last resort against a start-up that blocks where nothing of ours can see it (a library
// reading a file or waiting for a server for ever): when the first window is not up in time, the
// program says which step it was in and ends with status 1. Each step may have a shorter limit of
// its own. Real time, on a thread of its own.
class StartWatch {
 public:
  using Duration = std::chrono::milliseconds;
  // Told of each step as it begins, and "drawn" once the first window is up: how the benchmark
  // times start-up from inside. None in the program.
  using StepHook = std::function<void(const std::string& step)>;

  // `programName` begins the message.
  StartWatch(std::string programName, Duration whole, StepHook hook = {});
  ~StartWatch();
  StartWatch(const StartWatch&) = delete;
  StartWatch& operator=(const StartWatch&) = delete;

  // What start-up does now, in words for the message ("connecting to the X display").
  void Step(std::string what, std::optional<Duration> limit = std::nullopt);
  // The first window is up (or a message is, which the user may read as long as they like).
  void Done();

 private:
  using Clock = std::chrono::steady_clock;
  void Watch();

  std::mutex mutex_;
  std::condition_variable changed_;
  const std::string programName_;
  const Clock::time_point start_;
  const Duration whole_;
  const StepHook hook_;
  std::string step_ = "starting";
  Clock::time_point stepStart_;
  std::optional<Duration> stepLimit_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace fw
