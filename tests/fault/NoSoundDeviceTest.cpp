#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

struct NoSound {
  const char* name;
  std::vector<std::string> env;
};

class NoSoundDevice : public ::testing::TestWithParam<NoSound> {};

// No sound card, no sound server, or a driver that cannot open: the show runs its course
// silently and ends with status 0 after OK. It is traced too, since here the real sound
// libraries look for servers and devices that are not there, and must leave no trace of it.
TEST_P(NoSoundDevice, ShowCompletesSilentlyAndWritesNothing) {
  Desktop desktop;
  TempDir trace("trace");
  ShowOptions options;
  options.env = GetParam().env;
  options.wrapper = TraceCommand(trace / "calls");
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();

  EXPECT_EQ(Listing(show.ForbiddenCalls(trace / "calls")), "");
  EXPECT_TRUE(std::filesystem::is_empty(show.Dir() / "home"));
  EXPECT_TRUE(std::filesystem::is_empty(show.Dir() / "runtime"));
}

// This machine has no sound card and runs no sound server, so each driver SDL can pick fails.
INSTANTIATE_TEST_SUITE_P(
    Drivers, NoSoundDevice,
    ::testing::Values(NoSound{"SdlChooses", {"SDL_AUDIODRIVER"}},
                      NoSound{"SdlChoosesWithoutRuntimeDir",
                              {"SDL_AUDIODRIVER", "XDG_RUNTIME_DIR"}},
                      NoSound{"PulseAudioWithoutServer", {"SDL_AUDIODRIVER=pulseaudio"}},
                      NoSound{"AlsaWithoutCard", {"SDL_AUDIODRIVER=alsa"}},
                      NoSound{"UnknownDriver", {"SDL_AUDIODRIVER=nosuchdriver"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
