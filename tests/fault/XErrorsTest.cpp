#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/ScopedEnv.h"
#include "platform/linux/window/XWindowSystem.h"
#include "support/Desktop.h"
// Xlib's macros come with this one: after our own headers.
#include "platform/linux/window/XConnection.h"

// Xlib's None would hide the desktop's.
#undef None

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// A pixmap of a depth no screen has: the server refuses it with BadValue.
void RefusedRequest(XConnection& x) { XCreatePixmap(x.Display(), x.Root(), 1, 1, 7); }

// A protocol error the server sends back does not end the process from inside Xlib: the loop's
// next wait throws it, naming the display, the request and the error, for the program's report.
TEST(XErrors, ARefusedRequestIsThrownByTheNextWait) {
  Desktop desktop(Desktop::Manager::None);
  test::ScopedEnv display("DISPLAY", desktop.Display());
  XConnection x("fw_fault_tests");
  RefusedRequest(x);
  XSync(x.Display(), False);
  try {
    x.Wait(0ns);
    FAIL() << "the refused request was not reported";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("the X display " + desktop.Display()), std::string::npos) << message;
    EXPECT_NE(message.find("X_CreatePixmap"), std::string::npos) << message;
    EXPECT_NE(message.find("BadValue"), std::string::npos) << message;
  }
  // Once reported, it is gone: the error box can still run on the display.
  EXPECT_NO_THROW(x.Wait(0ns));
}

// Requests made knowing they may fail fail quietly, and say so; those before them still count.
TEST(XErrors, ToleratedRequestsFailQuietly) {
  Desktop desktop(Desktop::Manager::None);
  test::ScopedEnv display("DISPLAY", desktop.Display());
  XConnection x("fw_fault_tests");
  EXPECT_TRUE(x.Errors().Tolerate([&] { RefusedRequest(x); }));
  EXPECT_FALSE(x.Errors().Tolerate([&] { XNoOp(x.Display()); }));
  EXPECT_NO_THROW(x.Errors().Raise());
  RefusedRequest(x);
  EXPECT_FALSE(x.Errors().Tolerate([&] { XNoOp(x.Display()); }));
  EXPECT_THROW(x.Errors().Raise(), std::runtime_error);
}

struct NoSink final : WindowEventSink {
  void OnWindowEvent(const WindowEvent&) override {}
};

// Another client may destroy a window of ours (xdotool windowclose does). What is then done to it
// fails with BadWindow or BadDrawable: harmless, since nothing of it can be seen any more. The
// program goes on, and showing the window does not wait for ever for its server time.
TEST(XErrors, AWindowDestroyedByAnotherClientIsNoError) {
  Desktop desktop(Desktop::Manager::None);
  test::ScopedEnv display("DISPLAY", desktop.Display());
  SteadyClock clock;
  XWindowSystem windows(clock, "fw_fault_tests");
  NoSink sink;
  std::unique_ptr<WindowPeer> peer =
      windows.CreateWindow({"gone", TBorderStyle::bsNone, 10, 10, 50, 40, nullptr}, sink);
  windows.WaitForEvents(clock.Now());
  windows.DispatchEvents();

  ::Display* other = XOpenDisplay(desktop.Display().c_str());
  ASSERT_NE(other, nullptr);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count));
  const std::vector<Window> ours(children, children + count);
  XFree(children);
  ASSERT_EQ(ours.size(), 1u) << "no window manager: ours is the root's only child";
  XDestroyWindow(other, ours[0]);
  XCloseDisplay(other);

  peer->SetCaption("still gone");
  peer->Fill({0, 0, 50, 40}, 0x00ff00);
  Canvas surface = peer->Surface();
  surface.FillRect({0, 0, 50, 40}, 0x0000ff);
  peer->Present({{0, 0, 50, 40}});
  peer->SetVisible(true);
  peer->BringToFront();
  EXPECT_NO_THROW({
    windows.WaitForEvents(clock.Now());
    windows.DispatchEvents();
  });
}

}  // namespace
}  // namespace fw::fault
