#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Desktop.h"
#include "support/Show.h"
#include "support/SoundServer.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// The limit on processes binds no one as root: there, the program runs as nobody.
std::vector<std::string> AsUserOtherThanRoot(std::vector<std::string> wrapper) {
  if (geteuid() != 0) return wrapper;
  std::vector<std::string> nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  nobody.insert(nobody.end(), wrapper.begin(), wrapper.end());
  return nobody;
}

struct Limit {
  const char* name;
  std::vector<std::string> wrapper;  // sets the limit, then starts the program
};

class SmallLimit : public ::testing::TestWithParam<Limit> {};

// Under a small resource limit, with a live sound server, the show runs its course and OK ends
// it with status 0: the program plays on or goes silent, but no limit crashes it.
TEST_P(SmallLimit, ShowRunsToTheEnd) {
  Desktop desktop;
  SoundServer server;
  ShowOptions options;
  options.wrapper = GetParam().wrapper;
  options.env = {"XDG_RUNTIME_DIR=" + server.RuntimeDir().string()};
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SmallLimit,
    ::testing::Values(
        // fontconfig's parse and the sound libraries need more than 64 KiB of stack.
        Limit{"Stack64KiB", {"prlimit", "--stack=65536", "--"}},
        // The sound server's shared memory is a file that may not grow.
        Limit{"FileSize0", {"prlimit", "--fsize=0", "--"}},
        // Too little room for a thread's stack: the fonts load without one.
        Limit{"AddressSpace16MiB", {"prlimit", "--as=16777216", "--"}},
        // No thread can start.
        Limit{"OneProcess", AsUserOtherThanRoot({"prlimit", "--nproc=1", "--"})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
