#include "platform/linux/system/ProcessStart.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <stdexcept>

namespace fw {

namespace {

// In order from 0, so that /dev/null, opened at the lowest free number, lands on the one closed.
void OpenStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR);
    if (null == fd) continue;
    if (null >= 0) close(null);
    throw std::runtime_error("Cannot open /dev/null in place of a closed standard stream");
  }
}

// What a thread gets under the usual 8 MiB stack limit. fontconfig's parse of its configuration
// and the sound libraries need far more than a small limit (64 KiB) would leave them.
constexpr std::size_t kThreadStack = std::size_t{8} << 20;

// Threads otherwise take their stack size from RLIMIT_STACK; this also sizes the threads that
// libraries start for us.
void SetThreadStack() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  if (pthread_attr_setstacksize(&attributes, kThreadStack) == 0)
    pthread_setattr_default_np(&attributes);
  pthread_attr_destroy(&attributes);
}

// A parent may have ignored or blocked the signals that ask a program to end (a shell's
// background job, nohup, a service manager): ours end it, as they end any program.
void RestoreEndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaddset(&ending, signal);
    std::signal(signal, SIG_DFL);
  }
  pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
}

}  // namespace

void PrepareProcess() {
  OpenStandardStreams();
  RestoreEndingSignals();
  // A background job on a terminal set to `tostop` would stop at its first message, which may be
  // the only sign it gives (no display): the message is written instead.
  std::signal(SIGTTOU, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit (libpulse grows a memory file for each stream) fails
  // instead: the cue goes unheard, the program goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  SetThreadStack();
}

}  // namespace fw
