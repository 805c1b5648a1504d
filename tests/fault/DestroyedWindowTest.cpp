#include <gtest/gtest.h>

#include <chrono>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// Another client destroys the warning window under the program (xdotool windowclose does that
// rather than ask it to close). Every later request on it fails, which is harmless: nothing of it
// can be seen any more. The program does not end in Xlib's handler; the show goes on to the dark
// window and the reveal, and OK ends it with status 0.
TEST(DestroyedWindow, TheShowGoesOnWithoutIt) {
  Desktop desktop;
  Show show(desktop);
  const XWindow warning = show.WaitFor(kWarningTitle, 20s);
  show.Windows().Destroy(warning.id);
  show.WaitFor(kDarkTitle, 40s);
  const XWindow reveal = show.WaitFor(kRevealTitle, 10s);
  show.ClickOk(reveal);
  const ExitStatus status = show.End(5s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  EXPECT_EQ(show.Stderr(), "");
}

}  // namespace
}  // namespace fw::fault
