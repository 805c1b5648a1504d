// Preloaded into the program by the fault tests: before the program's own code runs (its
// libraries are loaded by then), takes every descriptor the process may still open, so that
// whatever the program opens first, the X connection included, meets "too many open files".

#include <fcntl.h>

namespace {

[[gnu::constructor]] void TakeEveryDescriptor() {
  while (open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
  }
}

}  // namespace
