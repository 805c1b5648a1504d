#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// Ten shows started at once on one display, each with its three windows, all at the same places.
// Each reaches its reveal; OK on the reveal in front ends that one, until all have ended with 0.
TEST(ManyInstances, TenAtOnceAllCompleteAndExitZero) {
  constexpr int kShows = 10;
  Desktop desktop;
  std::vector<std::unique_ptr<Show>> shows;
  for (int i = 0; i < kShows; ++i) shows.push_back(std::make_unique<Show>(desktop));
  for (auto& show : shows) show->WaitFor(kWarningTitle, 30s);
  XWindows& windows = shows[0]->Windows();
  auto reveals = [&] {
    std::vector<XWindow> found;
    for (XWindow& w : windows.List())
      if (w.title == kRevealTitle && w.viewable) found.push_back(w);
    return found;
  };
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (reveals().size() < kShows && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(reveals().size(), static_cast<std::size_t>(kShows))
      << "not every show reached its reveal";
  // The dark covers are gone too, or a click could land on one.
  for (XWindow& w : windows.List())
    EXPECT_FALSE(w.title == kDarkTitle && w.viewable) << "a dark cover is still up";

  for (int left = kShows; left > 0; --left) {
    std::vector<XWindow> up = reveals();
    ASSERT_EQ(up.size(), static_cast<std::size_t>(left));
    XWindow front = *std::max_element(up.begin(), up.end(),
                                      [](auto& a, auto& b) { return a.stacking < b.stacking; });
    shows[0]->ClickOk(front);
    auto show = std::find_if(shows.begin(), shows.end(),
                             [&](auto& s) { return s->Program().Pid() == front.pid; });
    ASSERT_NE(show, shows.end());
    ExitStatus status = (*show)->End(5s);
    EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << (*show)->Stderr();
    // The gone show's windows may linger a moment in our view; wait until they are gone.
    const auto gone = std::chrono::steady_clock::now() + 5s;
    while (reveals().size() >= static_cast<std::size_t>(left) &&
           std::chrono::steady_clock::now() < gone)
      std::this_thread::sleep_for(10ms);
  }
}

}  // namespace
}  // namespace fw::fault
