#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "toolkit/StartWatch.h"

namespace fw {
namespace {

using namespace std::chrono_literals;

// Blocks for good, as a library waiting on a FIFO does.
void BlockForGood() {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  never.wait(lock, [] { return false; });
}

TEST(StartWatchDeathTest, AStepPastItsLimitEndsTheProgramNamingTheStep) {
  EXPECT_EXIT(
      {
        StartWatch watch("fakewipe", 60s);
        watch.Step("connecting to the X display \":9\"", 200ms);
        BlockForGood();
      },
      ::testing::ExitedWithCode(1),
      "fakewipe: the program did not start: still connecting to the X display \":9\" after 1 s");
}

TEST(StartWatchDeathTest, AStartPastTheWholeLimitEndsTheProgramWhateverTheStep) {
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
TEST(StartWatchDeathTest, DoneStopsIt) {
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

}  // namespace
}  // namespace fw
