#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/StartWatch.h"

namespace fw {
namespace {

using namespace std::chrono_literals;

// On Windows GoogleTest runs a death test by starting the test program again through its ANSI
// path, which cannot name a folder outside the ANSI code page (a Cyrillic one, say): the child
// then never runs. Elsewhere it forks.
class StartWatchDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string self = ::testing::internal::GetArgvs().at(0);
    const bool exe = self.size() > 4 && self.compare(self.size() - 4, 4, ".exe") == 0;
    bool ascii = true;
    // A letter the code page lacks arrives as '?', which no Windows file name holds.
    for (const unsigned char c : self) ascii = ascii && c < 0x80 && c != '?';
    if (exe && !ascii)
      GTEST_SKIP() << "a death test cannot start this program again from a path with letters "
                      "outside ASCII ("
                   << self << ")";
  }
};

// Blocks for good, as a library waiting on a FIFO does.
void BlockForGood() {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  never.wait(lock, [] { return false; });
}

TEST_F(StartWatchDeathTest, AStepPastItsLimitEndsTheProgramNamingTheStep) {
  EXPECT_EXIT(
      {
        StartWatch watch("fakewipe", 60s);
        watch.Step("connecting to the X display \":9\"", 200ms);
        BlockForGood();
      },
      ::testing::ExitedWithCode(1),
      "fakewipe: the program did not start: still connecting to the X display \":9\" after 1 s");
}

TEST_F(StartWatchDeathTest, AStartPastTheWholeLimitEndsTheProgramWhateverTheStep) {
  EXPECT_EXIT(
      {
        StartWatch watch("fakewipe", 300ms);
        watch.Step("building the window Unit1.layout");
        BlockForGood();
      },
      ::testing::ExitedWithCode(1), "still building the window Unit1.layout after 1 s");
}

// Once the first window is up, nothing ends the program: the watch's thread has returned (its
// destructor joins it) without a word.
TEST_F(StartWatchDeathTest, DoneStopsIt) {
  EXPECT_EXIT(
      {
        {
          StartWatch watch("fakewipe", 10s);
          watch.Step("showing the first window", 10s);
          watch.Done();
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// The hook hears each step as it begins and "drawn" once, and nothing after it: a step told once
// the first window is up (a sound opened again later) is no step of start-up.
TEST(StartWatchTest, TheHookHearsEachStepAndDrawnOnce) {
  std::vector<std::string> heard;
  {
    StartWatch watch("fakewipe", 10s, [&](const std::string& step) { heard.push_back(step); });
    watch.Step("connecting to the X display \":9\"", 5s);
    watch.Step("building the window Unit1.layout");
    watch.Done();
    watch.Step("opening the sound file floor3.wav");
    watch.Done();
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"connecting to the X display \":9\"",
                                             "building the window Unit1.layout", "drawn"}));
}

}  // namespace
}  // namespace fw
