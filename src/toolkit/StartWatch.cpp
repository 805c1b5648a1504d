#include "toolkit/StartWatch.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace fw {

namespace {

long Seconds(StartWatch::Duration d) {
  return static_cast<long>(std::chrono::ceil<std::chrono::seconds>(d).count());
}

}  // namespace

StartWatch::StartWatch(std::string programName, Duration whole, StepHook hook)
    : programName_(std::move(programName)),
      start_(Clock::now()),
      whole_(whole),
      hook_(std::move(hook)),
      stepStart_(start_) {
  // Where the system gives no thread (a limit of one process, a small address space), start-up
  // goes on without its last resort, as it did before there was one.
  try {
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error&) {
  }
}

StartWatch::~StartWatch() {
  Done();
  if (thread_.joinable()) thread_.join();
}

void StartWatch::Step(std::string what, std::optional<Duration> limit) {
  std::lock_guard lock(mutex_);
  if (hook_ && !done_) hook_(what);
  step_ = std::move(what);
  stepStart_ = Clock::now();
  stepLimit_ = limit;
  changed_.notify_all();
}

void StartWatch::Done() {
  std::lock_guard lock(mutex_);
  if (hook_ && !done_) hook_("drawn");
  done_ = true;
  changed_.notify_all();
}

void StartWatch::Watch() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (done_) return;
    Clock::time_point deadline = start_ + whole_;
    Duration limit = whole_;
    if (stepLimit_ && stepStart_ + *stepLimit_ < deadline) {
      deadline = stepStart_ + *stepLimit_;
      limit = *stepLimit_;
    }
    if (Clock::now() >= deadline) {
      // Whatever blocks the start holds no lock of ours: the message goes straight out, and the
      // program ends without running anyone's destructors (a thread may be stuck inside them).
      std::fprintf(stderr, "%s: the program did not start: still %s after %ld s\n",
                   programName_.c_str(), step_.c_str(), Seconds(limit));
      std::fflush(stderr);
      std::_Exit(1);
    }
    changed_.wait_until(lock, deadline);
  }
}

}  // namespace fw
