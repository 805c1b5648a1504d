#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// The X server goes away mid-show (a crash, a logout): the program ends at once, with a failure
// status and its own word on stderr, by exiting rather than by a crash.
TEST(ServerLoss, ProgramExitsWithinASecondWithAMessageAndNoCrash) {
  Desktop desktop;
  Show show(desktop);
  const XWindow warning = show.WaitFor(kWarningTitle, 20s);
  // Mid-show: once the heading has blinked off, the program is in its loop, not starting up.
  const Box heading{168, 16, 135, 31};
  const auto colours = [&] {
    const std::vector<unsigned long> pixels = show.Windows().Pixels(warning.id, heading);
    return std::set<unsigned long>(pixels.begin(), pixels.end()).size();
  };
  bool shown = false, blinked = false;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!blinked && std::chrono::steady_clock::now() < end) {
    const size_t n = colours();
    shown = shown || n > 1;
    blinked = shown && n == 1;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(blinked) << "the heading never blinked; stderr: " << show.Stderr();
  show.Disconnect();
  desktop.KillServer();
  auto status = show.Program().WaitFor(1s);
  ASSERT_TRUE(status) << "still running a second after the display went away";
  EXPECT_TRUE(status->exited) << status->Describe();
  EXPECT_NE(status->code, 0);
  EXPECT_FALSE(status->core);
  EXPECT_NE(show.Stderr().find("fakewipe: lost the connection to the X display"), std::string::npos)
      << show.Stderr();
}

}  // namespace
}  // namespace fw::fault
