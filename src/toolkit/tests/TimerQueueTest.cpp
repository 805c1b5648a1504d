/*
 * Drives a TimerQueue by hand, with no real clock: the fixture sets the queue's time, fires what
 * is due and logs each firing as name@milliseconds. The tests then compare that log and the next
 * deadline with the expected schedule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/TimerQueue.h"

namespace fw {
namespace {

using std::chrono::milliseconds;
using ms = milliseconds;

// Runs the queue the way the event loop does: wake at the next deadline (plus a lateness), fire.
class TimerQueueTest : public ::testing::Test {
 protected:
  TimerQueue::Id Add(const std::string& name) {
    // The time is read when the handler runs, so the log shows the moment of waking, not the
    // deadline.
    return queue.Add([this, name] { fired.push_back(name + "@" + std::to_string(Now())); });
  }
  long long Now() const { return std::chrono::duration_cast<ms>(queue.Now()).count(); }
  void WakeAt(Instant t) {
    queue.SetNow(t);
    queue.FireDue();
  }
  void RunUntil(Instant end, Duration lateness = Duration::zero()) {
    while (auto next = queue.NextDeadline()) {
      // The late wake itself must fit before the end: in the first test the 6000 deadline would
      // wake at 6003, past 5500, so it stays pending.
      if (*next + lateness > end) break;
      WakeAt(*next + lateness);
    }
  }

  TimerQueue queue;
  std::vector<std::string> fired;
};

TEST_F(TimerQueueTest, DeadlinesStayOnTheGridWhenEveryFiringIsLate) {
  auto id = Add("t");
  queue.Start(id, ms(1000));
  RunUntil(ms(5500), ms(3));
  EXPECT_EQ(fired, (std::vector<std::string>{"t@1003", "t@2003", "t@3003", "t@4003", "t@5003"}));
  EXPECT_EQ(queue.NextDeadline(), ms(6000));
}

TEST_F(TimerQueueTest, DueTimersFireInDeadlineOrderAndTiesInOrderOfAdding) {
  auto slow = Add("slow");
  auto a = Add("a");
  auto b = Add("b");
  // Started in the reverse of the order of adding, so that a tie settled by starting order would
  // fail the test.
  queue.Start(b, ms(500));
  queue.Start(a, ms(500));
  queue.Start(slow, ms(1000));
  RunUntil(ms(1000));
  EXPECT_EQ(fired, (std::vector<std::string>{"a@500", "b@500", "slow@1000", "a@1000", "b@1000"}));
}

TEST_F(TimerQueueTest, AfterAStallEachFiresOnceAndKeepsItsPhase) {
  auto half = Add("half");
  auto whole = Add("whole");
  queue.Start(half, ms(500));
  queue.SetNow(ms(100));
  queue.Start(whole, ms(1000));  // phase 100 ms
  RunUntil(ms(1100));
  fired.clear();
  // The overdue deadlines are 1500 for half and 2100 for whole, so half fires first. The missed
  // periods are dropped, and whole resumes at 8100, still 100 ms off the round second.
  WakeAt(ms(7777));  // stopped for over six seconds
  EXPECT_EQ(fired, (std::vector<std::string>{"half@7777", "whole@7777"}));
  EXPECT_EQ(queue.NextDeadline(), ms(8000));
  fired.clear();
  RunUntil(ms(9100));
  EXPECT_EQ(fired, (std::vector<std::string>{"half@8000", "whole@8100", "half@8500", "half@9000",
                                             "whole@9100"}));
}

TEST_F(TimerQueueTest, StoppedRestartedAndRemovedTimers) {
  auto a = Add("a");
  auto b = Add("b");
  queue.Start(a, ms(100));
  queue.Start(b, ms(100));
  queue.Stop(a);
  RunUntil(ms(100));
  EXPECT_EQ(fired, (std::vector<std::string>{"b@100"}));
  queue.Start(a, ms(30));  // restarts from the round's instant
  queue.Remove(b);
  fired.clear();
  RunUntil(ms(200));
  EXPECT_EQ(fired, (std::vector<std::string>{"a@130", "a@160", "a@190"}));
  // A zero interval leaves the timer without a deadline, and b is already removed, so nothing is
  // pending.
  queue.Start(a, Duration::zero());
  EXPECT_EQ(queue.NextDeadline(), std::nullopt);
}

TEST_F(TimerQueueTest, AHandlerThatStopsALaterDueTimerPreventsItsFiring) {
  // Declared ahead of the first handler, which captures it by reference, because the second id is
  // only known after that handler is added.
  TimerQueue::Id second = 0;
  auto first = queue.Add([&] {
    fired.push_back("first");
    queue.Stop(second);
  });
  second = Add("second");
  queue.Start(first, ms(10));
  queue.Start(second, ms(10));
  WakeAt(ms(10));
  EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace fw
