#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

struct Taken {
  const char* name;
  const char* title;  // the window another client takes away
  const char* after;  // once this window is up
  bool destroy;       // destroyed (as xdotool windowclose does), else unmapped
  Desktop::Manager manager = Desktop::Manager::Openbox;
};

class DestroyedWindow : public ::testing::TestWithParam<Taken> {};

// Another client destroys or unmaps a window of the show under the program. That window is closed
// as by its close box: the warning's close and the reveal's end the program, with status 0, and
// soon; it never runs on with nothing to be seen. Every later request on a destroyed window fails
// harmlessly: the program does not end in Xlib's handler.
TEST_P(DestroyedWindow, EndsTheProgramAsItsClose) {
  const Taken& taken = GetParam();
  Desktop desktop(taken.manager);
  Show show(desktop);
  show.WaitFor(taken.after, 50s);
  const std::optional<XWindow> window = show.Windows().Find(taken.title);
  ASSERT_TRUE(window) << taken.title;
  if (taken.destroy)
    show.Windows().Destroy(window->id);
  else
    show.Windows().Unmap(window->id);
  const ExitStatus status = show.End(5s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  EXPECT_EQ(show.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DestroyedWindow,
    ::testing::Values(Taken{"WarningDestroyed", kWarningTitle, kWarningTitle, true},
                      Taken{"WarningUnmapped", kWarningTitle, kWarningTitle, false},
                      Taken{"WarningUnmappedWithoutWindowManager", kWarningTitle, kWarningTitle,
                            false, Desktop::Manager::None},
                      Taken{"RevealDestroyedBeforeItIsShown", kRevealTitle, kWarningTitle, true},
                      Taken{"RevealDestroyed", kRevealTitle, kRevealTitle, true},
                      Taken{"RevealUnmapped", kRevealTitle, kRevealTitle, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
