#include <gtest/gtest.h>

#include <chrono>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// A bare X server: no frames, no focus handling, no one to place windows. Every window is where
// the program puts it (the reveal's client at its frame corner, as there is no frame), and the
// show runs to its end.
TEST(NoWindowManager, GeometryExactAndShowCompletes) {
  Desktop desktop(Desktop::Manager::None);
  Show show(desktop);
  XWindow warning = show.WaitFor(kWarningTitle, 20s);
  EXPECT_EQ(warning.client, (Box{300, 169, 481, 372}));
  XWindow dark = show.WaitFor(kDarkTitle, 40s);
  EXPECT_EQ(dark.client, (Box{0, 0, 1024, 750}));
  XWindow reveal = show.WaitFor(kRevealTitle, 10s);
  EXPECT_EQ(reveal.client, (Box{318, 214, 413, 272}));
  EXPECT_EQ(reveal.outer, reveal.client);
  auto shown = show.Windows().Find(kWarningTitle);
  EXPECT_TRUE(shown && !shown->viewable) << "the warning is still mapped under the reveal";
  show.ClickOk(reveal);
  ExitStatus status = show.End(5s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
}

}  // namespace
}  // namespace fw::fault
