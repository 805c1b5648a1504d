#include <gtest/gtest.h>

#include "support/Show.h"

namespace fw::test {
namespace {

// Runs a whole show with one stall (the process stopped, the machine busy) and checks that the cue
// timer saw every countdown value exactly once, so that every cue played once and the show ended
// with the reveal.
void ExpectShowSurvives(Show& show, const std::string& what) {
  SCOPED_TRACE(what);
  std::vector<long long> seen;
  auto cue = TitleOS->Timer5->OnTimer;
  TitleOS->Timer5->OnTimer = [&seen, cue](TObject* sender) {
    seen.push_back(StrToInt(TitleOS->time->Caption()));
    cue(sender);
  };
  show.RunTo(60);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 29);
  for (size_t i = 1; i < seen.size(); ++i)
    ASSERT_EQ(seen[i], seen[i - 1] - 1) << "after " << seen[i - 1];
  EXPECT_EQ(show.Cues(), (std::vector<std::string>{"floor3.wav", "expmedium2.wav", "50x50.wav"}));
  EXPECT_EQ(show.MappedForms(), (std::vector<TForm*>{TitlePelk}));
}

// One case per stall length, so that they run side by side.
class Stall : public ::testing::TestWithParam<int> {};

TEST_P(Stall, EveryCuePlaysOnceWhateverThePhaseOfTheStall) {
  const int stall = GetParam();
  // Where in the second the stalled process wakes up: on a tick, microseconds after it (where two
  // timers built one after the other would straddle it), and across the rest of the period; the
  // stall itself lasts the whole seconds, or begins elsewhere in its second.
  for (int tick = 21; tick <= 34; ++tick) {
    for (double phase : {0.0, 1e-6, 2.5e-5, 1e-3, 0.25, 0.5, 0.75, 0.999}) {
      for (double extra : {0.0, 0.37}) {
        Show show;
        ASSERT_TRUE(show.Start()) << show.error;
        double wake = tick + phase;
        Duration length =
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(stall + extra));
        show.At(wake - stall - extra, [&show, length] { show.parts.clock->Advance(length); });
        ExpectShowSurvives(show, "stopped for " + std::to_string(stall + extra) + " s, waking at " +
                                     std::to_string(wake) + " s");
      }
    }
  }
}

TEST_P(Stall, BetweenTheCountdownTickAndTheCueTick) {
  const int stall = GetParam();
  for (int value = 9; value >= -4; --value) {
    Show show;
    ASSERT_TRUE(show.Start()) << show.error;
    auto count = TitleOS->Timer2->OnTimer;
    TitleOS->Timer2->OnTimer = [&show, count, stall, value](TObject* sender) {
      count(sender);
      if (TitleOS->time->Caption() == IntToStr(value))
        show.parts.clock->Advance(std::chrono::seconds(stall));
    };
    ExpectShowSurvives(show, "stopped " + std::to_string(stall) + " s after the count reached " +
                                 std::to_string(value));
  }
}

INSTANTIATE_TEST_SUITE_P(Seconds, Stall, ::testing::Range(1, 11));

}  // namespace
}  // namespace fw::test
