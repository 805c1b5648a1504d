#include "platform/x11/ProcessStart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

}  // namespace

void PrepareProcess() {
  OpenStandardStreams();
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace fw
