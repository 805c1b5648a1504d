#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// The user was busy in another program when the reveal came up: the window manager keeps the
// focus there. The first click on OK focuses the reveal and must still press OK, as on the
// desktop the program was written for.
TEST(Focus, FirstClickOnAnUnfocusedRevealPressesOk) {
  Desktop desktop;
  Show show(desktop);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  show.Windows().OpenFocusedWindow({0, 0, 200, 100});
  ASSERT_NE(show.Windows().FocusedWindow(), reveal.id);
  show.ClickOk(reveal);
  auto status = show.Program().WaitFor(3s);
  ASSERT_TRUE(status) << "one click on OK did not close the reveal";
  EXPECT_TRUE(status->Ok()) << status->Describe();
}

}  // namespace
}  // namespace fw::fault
