/*
 * Runs ChooseMonitor over a table of monitor lists and compares the rectangle it returns, corner
 * and size, with the one expected. A monitor that shares no pixel with the screen is passed over,
 * even a primary one; with none left, the screen itself is the answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/window/MonitorChoice.h"

namespace fw {
namespace {

struct Case {
  const char* what;
  std::vector<MonitorOption> monitors;
  TRect chosen;
};

TEST(ChooseMonitor, ThePrimaryElseTheFirstElseTheScreenOfThoseOnTheScreen) {
  const TRect screen{0, 0, 2560, 1280};
  // Right edges are exclusive: the screen's last column is 2559, so `touching`, which starts at
  // 2560, lies wholly outside, and `left` ends at 1280 where `right` starts.
  const TRect left = TRect::FromSize(0, 256, 1280, 1024),
              right = TRect::FromSize(1280, 0, 1280, 1280),
              beyond = TRect::FromSize(3000, 2000, 800, 600),
              touching = TRect::FromSize(2560, 0, 800, 600);
  const Case cases[] = {
      {"the primary on the right", {{left, false}, {right, true}}, right},
      {"the primary on the left, lower", {{left, true}, {right, false}}, left},
      {"no primary", {{right, false}, {left, false}}, right},
      {"one monitor", {{left, false}}, left},
      {"no monitor, or no RandR", {}, screen},
      {"the only monitor outside the screen", {{beyond, true}}, screen},
      {"the only monitor beside the screen", {{touching, false}}, screen},
      {"the primary outside the screen", {{beyond, true}, {left, false}}, left},
      {"the first outside the screen", {{beyond, false}, {right, false}}, right},
  };
  for (const Case& c : cases) {
    const TRect got = ChooseMonitor(c.monitors, screen);
    EXPECT_EQ(got.left, c.chosen.left) << c.what;
    EXPECT_EQ(got.top, c.chosen.top) << c.what;
    EXPECT_EQ(got.Width(), c.chosen.Width()) << c.what;
    EXPECT_EQ(got.Height(), c.chosen.Height()) << c.what;
  }
}

}  // namespace
}  // namespace fw
