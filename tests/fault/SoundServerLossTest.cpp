#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/Desktop.h"
#include "support/Show.h"
#include "support/SoundServer.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

struct Moment {
  const char* name;
  std::chrono::milliseconds after;  // the warning window's appearance
};

class SoundServerLoss : public ::testing::TestWithParam<Moment> {};

// The sound server goes away mid-show (a crash, a restart): the rest of the show goes on
// silently and ends with status 0 after OK, quietly.
TEST_P(SoundServerLoss, TheShowGoesOnSilentlyAndEndsWithZero) {
  Desktop desktop;
  SoundServer server;
  ShowOptions options;
  options.env = {"XDG_RUNTIME_DIR=" + server.RuntimeDir().string()};
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  std::this_thread::sleep_for(GetParam().after);
  server.Kill();
  XWindow reveal = show.WaitFor(kRevealTitle, 40s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  EXPECT_EQ(show.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, SoundServerLoss,
                         ::testing::Values(Moment{"WhileTheAlarmSounds", 23500ms},
                                           Moment{"BetweenTheAlarmAndTheBlast", 27000ms}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
