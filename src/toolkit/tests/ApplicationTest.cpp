#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestPlatform.h"
#include "toolkit/Vcl.h"

namespace fw {
namespace {

using namespace std::chrono_literals;
using Steps = std::vector<std::string>;

class TPlainForm : public TForm {
 public:
  explicit TPlainForm(TApplication& app) : TForm(app) {}
  std::string_view ClassName() const override { return "TPlainForm"; }
  static LayoutText Layout() {
    return {"Plain.layout",
            "object Plain: TPlainForm\n  ClientWidth = 200\n  ClientHeight = 100\n  Color = "
            "clRed\nend\n"};
  }
};

// The application on headless windows, its start watched: `steps` hears what the watch hears.
class AfterFirstPaintTest : public ::testing::Test {
 protected:
  Platform Watched() {
    Platform platform = parts.Take();
    platform.startWatch = std::make_unique<StartWatch>(
        "fakewipe", 10s, [this](const std::string& step) { steps.push_back(step); });
    return platform;
  }
  HeadlessWindow& WindowOf(const TForm& form) { return *static_cast<HeadlessWindow*>(form.Peer()); }

  test::TestPlatform parts;
  Steps steps;
  TApplication app{Watched()};
  TPlainForm* form = nullptr;
};

// The work comes once the main form's first frame is on the screen, once, in the order queued
// (what it queues itself at once), and start-up is done only after it: the watch still watches it.
TEST_F(AfterFirstPaintTest, TheWorkRunsOnceAfterTheFirstPaintBeforeStartUpIsDone) {
  app.CreateForm(form);
  bool painted = false;
  app.AfterFirstPaint([&] {
    steps.push_back("work");
    const HeadlessWindow& window = WindowOf(*form);
    painted = window.Mapped() && window.Pixels().front() == ColorToPixel(clRed);
    app.AfterFirstPaint([&] { steps.push_back("work it queued"); });
  });
  app.AfterFirstPaint([&] { steps.push_back("more work"); });
  parts.windowSystem->At(parts.clock->Now() + 1s, [] {});
  parts.windowSystem->At(parts.clock->Now() + 2s, [&] { app.Terminate(); });

  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(steps,
            (Steps{"building the window Plain.layout", "creating the window Plain.layout",
                   "showing the first window", "waiting for the first window to be on the screen",
                   "work", "work it queued", "more work", "drawn"}));
  EXPECT_TRUE(painted);
}

// Under a window manager the first frame is seen once the manager maps the window: the work waits
// for that, a while at most, so that the frame put again then is not held up behind it.
TEST_F(AfterFirstPaintTest, TheWorkWaitsForTheFirstFrameToReachTheScreenAWhileAtMost) {
  struct Case {
    const char* name;
    std::optional<Duration> reaches;  // after the first paint; never, when empty
    Duration workAt;
  };
  const Case cases[] = {
      {"seen at once", Duration::zero(), Duration::zero()},
      {"mapped late", std::chrono::milliseconds(30), std::chrono::milliseconds(30)},
      {"never seen", std::nullopt, std::chrono::milliseconds(100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestPlatform platform;
    VirtualClock& clock = *platform.clock;
    HeadlessWindowSystem& windows = *platform.windowSystem;
    TApplication application(platform.Take());
    TPlainForm* plain = nullptr;
    application.CreateForm(plain);
    HeadlessWindow& window = WindowOf(*plain);
    if (c.reaches != Duration::zero()) window.SetOnScreen(false);
    const Instant start = clock.Now();
    if (c.reaches && *c.reaches != Duration::zero())
      windows.At(start + *c.reaches, [&] { window.SetOnScreen(true); });
    std::optional<Instant> workAt;
    bool painted = false;
    application.AfterFirstPaint([&] {
      workAt = clock.Now();
      painted = window.Pixels().front() == ColorToPixel(clRed);
    });
    application.ShowMainForm();
    ASSERT_TRUE(workAt);
    EXPECT_EQ(*workAt - start, c.workAt);
    EXPECT_TRUE(painted);
  }
}

// It is still start-up: a failure there ends the run as a failure to start does, said on stderr
// and in the box, status 1 once the box is dismissed.
TEST_F(AfterFirstPaintTest, AFailureInTheWorkIsAFailureToStart) {
  app.CreateForm(form);
  app.AfterFirstPaint([] { throw std::runtime_error("Cannot build the next window"); });
  std::string boxCaption;
  parts.windowSystem->At(parts.clock->Now() + 1s, [&] {
    HeadlessWindow* front = parts.windowSystem->Stacking().front();
    boxCaption = front->Params().caption;
    parts.windowSystem->Post(*front, {WindowEvent::Type::Close, {}});
  });

  testing::internal::CaptureStderr();
  const int status = app.Run();
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "fakewipe: Cannot build the next window\n");
  EXPECT_EQ(boxCaption, "fakewipe");
  EXPECT_EQ(steps.back(), "drawn");
}

}  // namespace
}  // namespace fw
