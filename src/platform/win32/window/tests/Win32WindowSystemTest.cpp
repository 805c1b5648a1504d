/*
 * Checks the Win32 window system against live Windows windows: tests make peers through
 * CreateWindow, post or send real messages, and compare what Windows reports and what the sink
 * received. Messages turn into queued events, and a sink sees them once DispatchEvents runs, so
 * tests act first, dispatch next and look last. Hides take effect in WaitForEvents, which is why
 * visibility tests call it with a deadline already reached. The tests need a desktop session, and
 * those that compare layout sizes with window sizes need a scale of one to one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <vector>

#include "platform/win32/system/Win32.h"
#include "platform/win32/window/Win32Window.h"
#include "platform/win32/window/Win32WindowSystem.h"
#include "toolkit/Keys.h"

namespace fw {
namespace {

// Keeps events in delivery order and does nothing in reply, so no repaint or close follows unless
// a test makes it happen.
struct Recorder final : WindowEventSink {
  void OnWindowEvent(const WindowEvent& event) override { events.push_back(event); }
  std::vector<WindowEvent> events;
};

// The member order matters: the window system keeps a reference to the clock, so the clock is
// built first and destroyed last. Peers are locals of the test bodies and hold references to the
// system and the sink, so they go before either.
struct Win32WindowSystemTest : ::testing::Test {
  // The downcast holds because Win32WindowSystem::CreateWindow makes no other kind of peer.
  HWND Handle(WindowPeer& peer) { return static_cast<Win32Window&>(peer).Handle(); }

  SteadyClock clock;
  Win32WindowSystem windows{clock, "fw_win32_tests"};
  Recorder sink;
};

// After the border style come left, top, client width and client height, in layout pixels. This
// one has no frame, so its client corner is also its outer corner.
const WindowParams kWarning{"Операционная система", TBorderStyle::bsNone, 300, 169, 481, 372};
const WindowParams kReveal{"Поздравления!", TBorderStyle::bsDialog, 318, 214, 413, 272};

// The caption flag says whether the border style must give a title bar and a window menu.
struct Placement {
  WindowParams params;
  bool caption;
};

class Geometry : public Win32WindowSystemTest, public ::testing::WithParamInterface<Placement> {};

// Position is that of the outer frame while size is that of the client area, so a captioned window
// must grow around its client instead of taking the space from it.
TEST_P(Geometry, OuterCornerWhereAskedClientAsLarge) {
  const WindowParams& params = GetParam().params;
  auto peer = windows.CreateWindow(params, sink);
  HWND hwnd = Handle(*peer);
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(outer.left, params.left);
  EXPECT_EQ(outer.top, params.top);
  // GetClientRect has its origin at 0, 0, so right and bottom are the width and height.
  EXPECT_EQ(client.right, params.clientWidth);
  EXPECT_EQ(client.bottom, params.clientHeight);
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME; a non-zero test would also accept a
  // window that has just one of them.
  EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, GetParam().caption);
  EXPECT_EQ((style & WS_SYSMENU) != 0, GetParam().caption);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // Owned by the application's window, so that it has no task-bar entry of its own.
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), windows.Owner());
}

INSTANTIATE_TEST_SUITE_P(Frames, Geometry,
                         ::testing::Values(Placement{kWarning, false}, Placement{kReveal, true},
                                           Placement{{"", TBorderStyle::bsNone, 0, 0, 1024, 750},
                                                     false}));

TEST_F(Win32WindowSystemTest, TitlesAreUnicode) {
  auto peer = windows.CreateWindow(kReveal, sink);
  wchar_t title[64] = {};
  GetWindowTextW(Handle(*peer), title, 64);
  EXPECT_STREQ(title, L"Поздравления!");
  peer->SetCaption("Операционная система");
  GetWindowTextW(Handle(*peer), title, 64);
  EXPECT_STREQ(title, L"Операционная система");
}

// SetWindowPos sends its messages before it returns, so the window has already moved while its
// event still waits in the queue.
TEST_F(Win32WindowSystemTest, MovesReachTheFormOnlyFromTheLoop) {
  auto peer = windows.CreateWindow(kReveal, sink);
  peer->SetPosition(305, 214);
  RECT outer;
  GetWindowRect(Handle(*peer), &outer);
  EXPECT_EQ(outer.left, 305);
  EXPECT_TRUE(sink.events.empty());
  windows.DispatchEvents();
  ASSERT_FALSE(sink.events.empty());
  EXPECT_EQ(sink.events.back().type, WindowEvent::Type::Moved);
  EXPECT_EQ(sink.events.back().point, (TPoint{305, 214}));
}

// Eight messages give six events: the stray release of Return is dropped, and the letter A is no
// key the toolkit is told about.
TEST_F(Win32WindowSystemTest, InputBecomesEventsOfTheWindow) {
  auto peer = windows.CreateWindow(kWarning, sink);
  HWND hwnd = Handle(*peer);
  PostMessageW(hwnd, WM_KEYUP, VK_RETURN, 0);  // released, never pressed here: not ours
  PostMessageW(hwnd, WM_KEYDOWN, VK_TAB, 0);
  PostMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageW(hwnd, WM_KEYUP, VK_SPACE, 0);
  PostMessageW(hwnd, WM_KEYDOWN, 'A', 0);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
  PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(11, 21));
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  windows.DispatchEvents();
  using T = WindowEvent::Type;
  std::vector<std::pair<T, int>> got;
  for (const WindowEvent& e : sink.events) got.emplace_back(e.type, e.key);
  std::vector<std::pair<T, int>> want{{T::KeyDown, kKeyTab}, {T::KeyDown, kKeySpace},
                                      {T::KeyUp, kKeySpace}, {T::MouseDown, 0},
                                      {T::MouseUp, 0},       {T::Close, 0}};
  EXPECT_EQ(got, want);
  // Stops here on a wrong count, since the lines below index into the events.
  ASSERT_EQ(sink.events.size(), want.size());
  EXPECT_EQ(sink.events[3].point, (TPoint{10, 20}));
  EXPECT_EQ(sink.events[4].point, (TPoint{11, 21}));
  EXPECT_TRUE(IsWindow(hwnd));  // a close only asks
}

// Moved to a monitor of 150%: Windows' suggested rectangle, a surface of the new size at the new
// scale, all of it repainted; the place and clicks reach the form in layout pixels.
TEST_F(Win32WindowSystemTest, ADensityChangeTakesTheSuggestedPlaceAndRepaintsAtTheNewScale) {
  auto peer = windows.CreateWindow(kWarning, sink);
  HWND hwnd = Handle(*peer);
  // Asking for the surface now makes one of the old size, so the change of density has to replace
  // it.
  ASSERT_EQ(peer->Surface().Width(), 481);
  windows.DispatchEvents();
  sink.events.clear();
  // 144 dpi is 1.5 times 96: left 300 becomes 450, top 169 becomes 253.5 and is taken as 254, and
  // 481 by 372 becomes 721.5 by 558, taken as 722 by 558.
  RECT suggested{450, 254, 450 + 722, 254 + 558};
  // Sent, not posted: the rectangle is a local passed by pointer, and the window must have handled
  // it before the checks that follow.
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT outer;
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ((TRect{outer.left, outer.top, outer.right, outer.bottom}),
            (TRect{450, 254, 1172, 812}));
  const Canvas surface = peer->Surface();
  EXPECT_EQ(surface.Width(), 722);
  EXPECT_EQ(surface.Height(), 558);
  EXPECT_EQ(surface.Scale().Dpi(), 144);
  // The last pixel of the 722 by 558 surface. Divided by 1.5 it is 480.67, 371.33, which must land
  // on 480, 371, the last layout pixel of 481 by 372, and not outside the form.
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(721, 557));
  windows.DispatchEvents();
  using T = WindowEvent::Type;
  std::vector<T> got;
  for (const WindowEvent& e : sink.events) got.push_back(e.type);
  EXPECT_EQ(got, (std::vector<T>{T::Moved, T::Expose, T::MouseDown}));
  ASSERT_EQ(sink.events.size(), 3u);
  // The place goes back through the scale too: 450 / 1.5 is 300, and 254 / 1.5 is 169.33, which
  // gives the original 169 again.
  EXPECT_EQ(sink.events[0].point, (TPoint{300, 169}));
  EXPECT_EQ(sink.events[2].point, (TPoint{480, 371}));
}

TEST_F(Win32WindowSystemTest, TheTaskBarEntryIsThereWhileAWindowIsVisible) {
  Recorder other;
  auto warning = windows.CreateWindow(kWarning, sink);
  auto reveal = windows.CreateWindow(kReveal, other);
  EXPECT_FALSE(IsWindowVisible(windows.Owner()));
  warning->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(windows.Owner()));
  reveal->SetVisible(true);
  warning->SetVisible(false);
  // The deadline has passed by the time it is checked, so this returns without sleeping, after
  // Withdraw has carried out the waiting hide.
  windows.WaitForEvents(clock.Now());
  EXPECT_TRUE(IsWindowVisible(windows.Owner()));
  reveal->SetVisible(false);
  windows.WaitForEvents(clock.Now());
  EXPECT_FALSE(IsWindowVisible(windows.Owner()));
  wchar_t title[64] = {};
  GetWindowTextW(windows.Owner(), title, 64);
  // The title is still the first window's: CreateWindow sets it only while no other window exists.
  EXPECT_STREQ(title, L"Операционная система");
}

// What the thread's windows were sent: shows, hides and the application's activation.
struct Sent {
  HWND window;
  UINT message;
  WPARAM wParam;
  bool operator==(const Sent&) const = default;
  // GoogleTest finds this by argument-dependent lookup when a comparison fails. It names two
  // messages only, which is enough because Record keeps no others.
  friend void PrintTo(const Sent& sent, std::ostream* out) {
    *out << sent.window << (sent.message == WM_SHOWWINDOW ? " WM_SHOWWINDOW " : " WM_ACTIVATEAPP ")
         << sent.wParam;
  }
};

// Records for as long as it lives, through a hook on this thread. The hook sees messages that are
// sent, before their window procedure runs, and not those that are posted. Two recorders must not
// overlap: the second would take over the log pointer and clear it when it goes.
class SentMessages {
 public:
  SentMessages() : hook_(SetWindowsHookExW(WH_CALLWNDPROC, Record, nullptr, GetCurrentThreadId())) {
    Current() = &log_;
  }
  ~SentMessages() {
    UnhookWindowsHookEx(hook_);
    Current() = nullptr;
  }
  // A copy would remove the same hook a second time, and the static pointer would still name the
  // first object's log.
  SentMessages(const SentMessages&) = delete;
  SentMessages& operator=(const SentMessages&) = delete;

  const std::vector<Sent>& Log() const { return log_; }

 private:
  // A hook procedure has no context of its own: the log of the one recorder at a time.
  static std::vector<Sent>*& Current() {
    static std::vector<Sent>* log = nullptr;
    return log;
  }
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // A negative code must be passed on untouched, hence the HC_ACTION test. The flag is reduced
    // to 1 or 0 so that entries compare exactly.
    if (code == HC_ACTION && Current() &&
        (sent->message == WM_SHOWWINDOW || sent->message == WM_ACTIVATEAPP))
      Current()->push_back({sent->hwnd, sent->message, sent->wParam ? 1u : 0u});
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // Declared before the hook, so the log is built before the hook can be installed.
  std::vector<Sent> log_;
  HHOOK hook_;
};

// The hand-over at the end of the count: the next window is on the screen before the last one
// leaves it, so the program never has no window and keeps the foreground.
TEST_F(Win32WindowSystemTest, AHandOverKeepsTheForegroundAndTheTaskBarEntry) {
  Recorder other;
  auto warning = windows.CreateWindow(kWarning, sink);
  auto cover = windows.CreateWindow({"", TBorderStyle::bsNone, 0, 0, 1024, 750}, other);
  warning->SetVisible(true);
  warning->BringToFront();
  windows.DispatchEvents();
  // Without the foreground to begin with, keeping it would prove nothing.
  ASSERT_EQ(GetForegroundWindow(), Handle(*warning));
  {
    const SentMessages sent;
    // As the form's handler does it: the warning hides, then the cover shows.
    warning->SetVisible(false);
    cover->SetVisible(true);
    cover->BringToFront();
    windows.WaitForEvents(clock.Now());
    windows.DispatchEvents();
    // The exact list also rules out what is absent: no WM_ACTIVATEAPP, so the application was
    // never deactivated, and no WM_SHOWWINDOW for the owner, so the task-bar entry did not
    // flicker.
    const std::vector<Sent> want{{Handle(*cover), WM_SHOWWINDOW, 1},
                                 {Handle(*warning), WM_SHOWWINDOW, 0}};
    EXPECT_EQ(sent.Log(), want);
  }
  EXPECT_EQ(GetForegroundWindow(), Handle(*cover));
  EXPECT_FALSE(IsWindowVisible(Handle(*warning)));
  EXPECT_TRUE(IsWindowVisible(windows.Owner()));
}

// A window hidden and shown again in one round never leaves the screen.
TEST_F(Win32WindowSystemTest, HiddenAndShownInOneRoundStaysOnTheScreen) {
  auto warning = windows.CreateWindow(kWarning, sink);
  warning->SetVisible(true);
  windows.DispatchEvents();
  // Made after the first show, so that the log starts empty and any entry comes from the hide and
  // show below.
  const SentMessages sent;
  warning->SetVisible(false);
  warning->SetVisible(true);
  windows.WaitForEvents(clock.Now());
  windows.DispatchEvents();
  EXPECT_TRUE(sent.Log().empty());
  EXPECT_TRUE(IsWindowVisible(Handle(*warning)));
}

// The owner queues a Close for the first window made and returns 0, so Windows' default, which
// would destroy the owner, does not run.
TEST_F(Win32WindowSystemTest, TheTaskBarEntrysCloseClosesTheMainWindow) {
  Recorder other;
  auto warning = windows.CreateWindow(kWarning, sink);
  auto reveal = windows.CreateWindow(kReveal, other);
  PostMessageW(windows.Owner(), WM_CLOSE, 0, 0);
  windows.DispatchEvents();
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].type, WindowEvent::Type::Close);
  EXPECT_TRUE(other.events.empty());
}

// Pumping by hand instead of calling DispatchEvents leaves the Close queued but undelivered.
// Queued events hold a plain pointer to their window, so they must be dropped with it, or the next
// delivery would use a destroyed object.
TEST_F(Win32WindowSystemTest, AGoneWindowsEventsGoWithIt) {
  auto peer = windows.CreateWindow(kWarning, sink);
  PostMessageW(Handle(*peer), WM_CLOSE, 0, 0);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  peer.reset();
  windows.DispatchEvents();
  EXPECT_TRUE(sink.events.empty());
}

TEST_F(Win32WindowSystemTest, PresentAndFillPutOurPixelsOnTheWindow) {
  auto peer = windows.CreateWindow(kWarning, sink);
  peer->SetVisible(true);
  windows.DispatchEvents();
  Canvas canvas = peer->Surface();
  // Red and blue differ on purpose: with the channels swapped the pixel would read 255, 128, 0.
  // Drawing here changes only the surface; Present is what copies it to the window.
  canvas.FillRect({0, 0, 20, 20}, MakePixel(0, 128, 255));
  peer->Present({{0, 0, 20, 20}});
  peer->Fill({100, 100, 120, 120}, MakePixel(255, 0, 0));
  HDC dc = GetDC(Handle(*peer));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 128, 255));
  EXPECT_EQ(GetPixel(dc, 110, 110), RGB(255, 0, 0));
  ReleaseDC(Handle(*peer), dc);
}

TEST_F(Win32WindowSystemTest, WaitsUntilTheDeadlineNotLonger) {
  using namespace std::chrono_literals;
  // Empties the queue first, since a message left from construction could end the wait early.
  windows.DispatchEvents();
  Instant deadline = clock.Now() + 30ms;
  windows.WaitForEvents(deadline);
  Instant woke = clock.Now();
  EXPECT_GE(woke, deadline);
  EXPECT_LT(woke, deadline + 500ms);  // a generous bound: a loaded machine may be slow
}

TEST_F(Win32WindowSystemTest, InputEndsTheWaitAtOnce) {
  using namespace std::chrono_literals;
  auto peer = windows.CreateWindow(kWarning, sink);
  windows.DispatchEvents();
  // The message stays in Windows' queue and events_ is still empty, so it is the wait itself that
  // must notice it. The later count shows that waiting did not consume it.
  PostMessageW(Handle(*peer), WM_CLOSE, 0, 0);
  Instant before = clock.Now();
  windows.WaitForEvents(before + 10s);
  EXPECT_LT(clock.Now(), before + 5s);
  windows.DispatchEvents();
  ASSERT_EQ(sink.events.size(), 1u);
}

}  // namespace
}  // namespace fw
