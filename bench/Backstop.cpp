#include "Backstop.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

Backstop::Backstop(Clock::time_point at) : at_(at), thread_([this] { Wait(); }) {}

Backstop::~Backstop() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void Backstop::Guard(pid_t pid) {
  std::lock_guard lock(mutex_);
  pids_.push_back(pid);
}

void Backstop::Wait() {
  std::unique_lock lock(mutex_);
  if (changed_.wait_until(lock, at_, [this] { return done_; })) return;
  // The main thread is stuck inside Xlib: nothing of it can be unwound or flushed.
  for (pid_t pid : pids_) kill(pid, SIGKILL);
  std::fprintf(stderr, "fw_watch: the X server did not answer by the deadline\n");
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace bench
