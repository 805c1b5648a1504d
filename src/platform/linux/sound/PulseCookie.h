#pragma once

#include <memory>
#include <string>

namespace fw {

// A cookie libpulse can only read: a whole cookie of zeros in a memory file, named by a path that
// opens that file again (/dev/fd/N, else /proc/self/fd/N). Given a file that is not there,
// libpulse makes it, and one with less than a cookie in it, it rewrites; a server on a local
// socket knows us by our user, not by the cookie, so any cookie serves.
class PulseCookie {
 public:
  // Bytes in a cookie of the native protocol.
  static constexpr std::size_t kBytes = 256;

  // Empty when there is no such path (no /dev/fd and no /proc), or too few descriptors are left
  // for libpulse to read it: it would then make a cookie in the user's configuration directory.
  // The memory file is named for `programName`, as the process's descriptors show it.
  static std::unique_ptr<PulseCookie> Make(const std::string& programName);

 private:
  struct Made {
    explicit Made() = default;
  };

 public:
  PulseCookie(Made, int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PulseCookie();
  PulseCookie(const PulseCookie&) = delete;
  PulseCookie& operator=(const PulseCookie&) = delete;

  const std::string& Path() const { return path_; }

 private:
  const int fd_;
  const std::string path_;
};

}  // namespace fw
