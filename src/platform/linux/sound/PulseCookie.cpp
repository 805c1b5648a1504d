/*
 * Makes the cookie file in memory and hands it out only when a path is shown to lead back to it
 * and descriptors can still be had.
 */
#include "platform/linux/sound/PulseCookie.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace fw {
namespace {

// What connecting needs at once beside the cookie: the socket, shared memory, the server's
// channel and its events.
constexpr int kSpareDescriptors = 8;

// Device and inode together identify a file, so a path that exists but leads to another one is
// refused.
bool SameFile(const std::string& path, const struct stat& file) {
  struct stat named {};
  return stat(path.c_str(), &named) == 0 && named.st_dev == file.st_dev &&
         named.st_ino == file.st_ino;
}

// Holds all the copies at once before closing them: 8 must be free together, not one after
// another.
bool HaveSpareDescriptors(int fd) {
  std::array<int, kSpareDescriptors> spare{};
  spare.fill(-1);
  bool all = true;
  for (int& copy : spare) {
    copy = dup(fd);
    all = all && copy >= 0;
  }
  for (int copy : spare)
    if (copy >= 0) close(copy);
  return all;
}

}  // namespace

std::unique_ptr<PulseCookie> PulseCookie::Make(const std::string& programName) {
  const int fd = memfd_create((programName + "-cookie").c_str(), MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat file {};
  if (ftruncate(fd, kBytes) == 0 && fstat(fd, &file) == 0 && HaveSpareDescriptors(fd)) {
    for (const char* directory : {"/dev/fd/", "/proc/self/fd/"}) {
      const std::string path = directory + std::to_string(fd);
      if (!SameFile(path, file)) continue;
      // From here the object owns the descriptor and closes it; each failure after the file is
      // made closes it below.
      return std::make_unique<PulseCookie>(Made{}, fd, path);
    }
  }
  close(fd);
  return nullptr;
}

PulseCookie::~PulseCookie() { close(fd_); }

}  // namespace fw
