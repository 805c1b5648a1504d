#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "support/Desktop.h"
#include "support/Recording.h"
#include "support/Show.h"
#include "support/SoundServer.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr Box kCountdown{192, 96, 40, 24};  // the "time" label, wide enough for two digits
constexpr Box kProgressWell{154, 186, 133, 13};

struct Stop {
  const char* name;
  int tick;        // seconds after the start: 23 shows "7", 30 shows "0"
  bool afterTick;  // a few ms after that tick's repaint, else 100 ms before the tick
};

class StopContinue : public ::testing::TestWithParam<Stop> {};

// The program is stopped for 5 s (SIGSTOP, as a debugger or a suspended session would), then
// continued. Every cue still plays exactly once and the show reaches its reveal. The stop lands
// just before a cue's tick, or right after one, while that cue is sounding. What reaches the
// sound server's sink is recorded; the cues' endings are counted, not timed.
TEST_P(StopContinue, EveryCuePlaysOnceAndTheShowCompletes) {
  const Stop& stop = GetParam();
  Desktop desktop;
  SoundServer server;
  TempDir sound("sound");
  server.Record(sound / "mix.raw");
  ShowOptions options;
  options.env = {"XDG_RUNTIME_DIR=" + server.RuntimeDir().string()};
  Show show(desktop, options);
  XWindow warning = show.WaitFor(kWarningTitle, 20s);
  std::vector<unsigned long> well = show.Windows().Pixels(warning.id, kProgressWell);
  ASSERT_FALSE(well.empty());
  ASSERT_TRUE(std::all_of(well.begin(), well.end(), [&](auto p) { return p == well[0]; }))
      << "the window came up after the first tick: the ticks cannot be counted from here";

  // Watch the countdown repaint, tick by tick: tick k shows at start + k s, a little later.
  std::vector<Clock::time_point> ticks;
  std::vector<unsigned long> last = show.Windows().Pixels(warning.id, kCountdown);
  Clock::time_point start = Clock::time_point::max();
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (!stop.afterTick && !ticks.empty() && now >= start + std::chrono::seconds(stop.tick) - 100ms)
      break;
    if (stop.afterTick && static_cast<int>(ticks.size()) == stop.tick) {
      std::this_thread::sleep_for(5ms);
      break;
    }
    ASSERT_LT(ticks.size(), 31u);
    std::vector<unsigned long> pixels = show.Windows().Pixels(warning.id, kCountdown);
    if (!pixels.empty() && pixels != last) {
      ticks.push_back(now);
      last = pixels;
      start = std::min(start, now - std::chrono::seconds(ticks.size()));
    }
    std::this_thread::sleep_for(2ms);
  }
  show.Program().Signal(SIGSTOP);
  std::this_thread::sleep_for(5s);
  show.Program().Signal(SIGCONT);

  XWindow reveal = show.WaitFor(kRevealTitle, 40s);
  // The fanfare plays out.
  AwaitCue(sound / "mix.raw", std::filesystem::path(FW_SOUNDS_DIR) / "50x50.wav", 20s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  server.StopRecording();

  const Samples mix = ReadRawRecording(sound / "mix.raw");
  for (const char* cue : {"floor3.wav", "expmedium2.wav", "50x50.wav"})
    EXPECT_EQ(CountEndings(mix, ReadCue(std::filesystem::path(FW_SOUNDS_DIR) / cue)), 1) << cue;
}

INSTANTIATE_TEST_SUITE_P(Moments, StopContinue,
                         ::testing::Values(Stop{"JustBeforeSeven", 23, false},
                                           Stop{"JustBeforeZero", 30, false},
                                           Stop{"RightAfterTheSevenTick", 23, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
