#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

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
  show.WaitFor(kWarningTitle, 20s);
  std::this_thread::sleep_for(3s);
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
