#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "platform/linux/window/WindowPlacement.h"

namespace fw {

std::ostream& operator<<(std::ostream& out, const TPoint& p) { return out << p.x << ',' << p.y; }

std::ostream& operator<<(std::ostream& out, const std::optional<TPoint>& p) {
  if (!p) return out << "none";
  return out << *p;
}

namespace {

// The display as the window manager leaves it: what a placement reads when it asks.
struct Display final : PlacementFacts {
  TPoint monitor;
  int scale = 1;  // device pixels to a layout pixel
  bool declares = true;
  TPoint client;
  std::optional<TPoint> declared;
  std::optional<TPoint> frameWindow;

  TPoint OnRoot(TPoint p) const override {
    return {p.x * scale + monitor.x, p.y * scale + monitor.y};
  }
  TPoint FromRoot(TPoint p) const override {
    return {(p.x - monitor.x) / scale, (p.y - monitor.y) / scale};
  }
  TPoint ClientOnRoot() const override { return client; }
  std::optional<TPoint> DeclaredSides() const override { return declared; }
  std::optional<TPoint> FrameWindowOnRoot() const override { return frameWindow; }
  bool ManagerDeclaresSides() const override { return declares; }
};

enum class Act {
  Map,            // we map the window
  MoveTo,         // we move it to `at`
  Reparented,     // into the window manager's frame window
  ServerNotice,   // the server's ConfigureNotify: `at` in the parent
  ManagerNotice,  // the window manager's own: the client at `at` on the root
  MapNotice,
  SidesNotice,  // _NET_FRAME_EXTENTS changed
};

struct Step {
  Act act;
  TPoint at{};
  // What the display says from this step on, where it changes.
  std::optional<TPoint> client{};
  std::optional<TPoint> declared{};
  std::optional<TPoint> frameWindow{};
  PlacementSteps expect{};
};

struct Case {
  const char* what;
  bool declares;  // the window manager lists _NET_FRAME_EXTENTS in _NET_SUPPORTED
  TPoint monitor;
  TPoint wanted;  // where the form creates the window
  std::vector<Step> steps;
  TPoint outer;  // where the form is told the window is in the end
};

using P = TPoint;
using S = PlacementSteps;

// Each row follows the notices the window manager sent to the show's windows in the end-to-end
// runs (or in runs by hand, where so named), with what the display answered.
const Case kCases[] = {
    {"no window manager: the window goes where it is asked",
     true,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::MapNotice, {}, P{318, 214}},
      {Act::MoveTo, {305, 214}, {}, {}, {}, S{.request = P{305, 214}}},
      {Act::ServerNotice, {305, 214}, P{305, 214}}},
     {305, 214}},
    {"openbox, icewm: a dialog framed, its sides declared after the first notice",
     true,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::Reparented, {}, P{319, 236}},
      {Act::ServerNotice, {1, 22}, {}, {}, {}, S{.moved = P{319, 236}}},
      {Act::SidesNotice, {}, {}, P{1, 22}, {}, S{.moved = P{318, 214}}},
      {Act::ManagerNotice, {319, 236}},
      {Act::MapNotice},
      // A move asks for the frame's corner, which is where these put it.
      {Act::MoveTo, {305, 214}, {}, {}, {}, S{.request = P{305, 214}}},
      {Act::ManagerNotice, {306, 236}, P{306, 236}},
      // The user drags it by its title bar.
      {Act::ManagerNotice, {456, 336}, P{456, 336}, {}, {}, S{.moved = P{455, 314}}}},
     {455, 314}},
    {"openbox: a borderless window in a frame of no sides",
     true,
     {0, 0},
     {300, 169},
     {{Act::Map},
      {Act::Reparented, {}, P{300, 169}},
      {Act::SidesNotice, {}, {}, P{0, 0}},
      {Act::MapNotice},
      {Act::ManagerNotice, {300, 169}}},
     {300, 169}},
    {"openbox on the second monitor: root places counted from the monitor's corner",
     true,
     {200, 200},
     {318, 214},
     {{Act::Map},
      {Act::Reparented, {}, P{519, 436}},
      {Act::ServerNotice, {1, 22}, {}, {}, {}, S{.moved = P{319, 236}}},
      {Act::SidesNotice, {}, {}, P{1, 22}, {}, S{.moved = P{318, 214}}},
      {Act::ManagerNotice, {519, 436}},
      {Act::MapNotice},
      {Act::MoveTo, {305, 214}, {}, {}, {}, S{.request = P{505, 414}}}},
     {305, 214}},
    {"mutter, metacity, GNOME on Wayland: a borderless window left unframed",
     true,
     {0, 0},
     {300, 169},
     {{Act::Map}, {Act::ManagerNotice, {300, 169}, P{300, 169}}, {Act::MapNotice}},
     {300, 169}},
    // Their frame window holds invisible borders and a shadow beyond the visible frame, so only
    // the declared sides give its corner.
    {"mutter, metacity: a frame window larger than the frame seen",
     true,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::Reparented, {}, P{318, 251}, {}, P{292, 191}},
      {Act::SidesNotice, {}, {}, P{0, 37}},
      {Act::ServerNotice, {26, 60}},
      {Act::ManagerNotice, {318, 251}},
      {Act::MapNotice},
      {Act::MoveTo, {305, 214}, {}, {}, {}, S{.request = P{305, 214}}},
      {Act::ManagerNotice, {305, 251}, P{305, 251}, {}, P{279, 191}}},
     {305, 214}},
    {"xfwm4: the sides read at the map, before their notice",
     true,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::Reparented, {}, P{323, 243}},
      {Act::ServerNotice, {5, 29}, {}, {}, {}, S{.moved = P{323, 243}}},
      {Act::ManagerNotice, {323, 243}},
      {Act::MapNotice, {}, {}, P{5, 29}, {}, S{.moved = P{318, 214}}},
      {Act::SidesNotice},
      {Act::ManagerNotice, {323, 243}}},
     {318, 214}},
    {"kwin on X11 and on Wayland: mapped at 0,0 first, then where asked once more",
     true,
     {0, 0},
     {300, 169},
     {{Act::Map},
      {Act::Reparented, {}, P{0, 0}},
      {Act::MapNotice, {}, {}, {}, {}, S{.request = P{300, 169}, .moved = P{0, 0}}},
      {Act::ManagerNotice, {300, 169}, P{300, 169}, {}, {}, S{.moved = P{300, 169}}},
      {Act::ManagerNotice, {300, 169}}},
     {300, 169}},
    {"kwin: the dark window mapped at 0,0 is where it belongs",
     true,
     {0, 0},
     {0, 0},
     {{Act::Map}, {Act::Reparented, {}, P{0, 0}}, {Act::MapNotice}, {Act::ManagerNotice, {0, 0}}},
     {0, 0}},
    {"kwin: a dialog mapped at 0,0, its sides declared after the map",
     true,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::Reparented, {}, P{0, 0}},
      {Act::MapNotice, {}, {}, {}, {}, S{.request = P{318, 214}, .moved = P{0, 0}}},
      {Act::SidesNotice, {}, {}, P{0, 41}, {}, S{.moved = P{0, -41}}},
      {Act::ManagerNotice, {318, 255}, P{318, 255}, {}, {}, S{.moved = P{318, 214}}}},
     {318, 214}},
    // i3 declares no sides: its frame window is measured, and a move asks for the client's place.
    {"i3: a borderless window shifted by the frame it would have had, asked back once",
     false,
     {0, 0},
     {300, 169},
     {{Act::Map},
      {Act::Reparented, {}, P{302, 189}, {}, P{302, 189}},
      {Act::MapNotice, {}, {}, {}, {}, S{.request = P{300, 169}, .moved = P{302, 189}}},
      {Act::ManagerNotice, {302, 189}, P{300, 169}, {}, P{300, 169}},
      {Act::ManagerNotice, {300, 169}, {}, {}, {}, S{.moved = P{300, 169}}}},
     {300, 169}},
    {"i3: the dark window mapped at 0,0 centred, asked back once",
     false,
     {0, 0},
     {0, 0},
     {{Act::Map},
      {Act::Reparented, {}, P{128, 135}, {}, P{128, 135}},
      {Act::MapNotice, {}, {}, {}, {}, S{.request = P{0, 0}, .moved = P{128, 135}}},
      {Act::ManagerNotice, {128, 135}, P{0, 0}, {}, P{0, 0}},
      {Act::ManagerNotice, {0, 0}, {}, {}, {}, S{.moved = P{0, 0}}}},
     {0, 0}},
    {"i3: a dialog's frame measured, a move asking for the client's place",
     false,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::Reparented, {}, P{320, 234}, {}, P{318, 214}},
      {Act::ServerNotice, {2, 20}},
      {Act::MapNotice},
      {Act::ManagerNotice, {320, 234}},
      {Act::MoveTo, {305, 214}, {}, {}, {}, S{.request = P{307, 234}}},
      {Act::ManagerNotice, {307, 234}, P{307, 234}, {}, P{305, 214}},
      {Act::ManagerNotice, {457, 334}, P{457, 334}, {}, P{455, 314}, S{.moved = P{455, 314}}}},
     {455, 314}},
    // sway puts an X window where it asks to be, then centres it, and ignores moves; it was
    // where asked at the map, so it is not asked again.
    {"sway: unframed, placed as asked, then centred",
     true,
     {0, 0},
     {300, 169},
     {{Act::Map},
      {Act::ServerNotice, {300, 169}, P{300, 169}},
      {Act::MapNotice},
      {Act::ServerNotice, {300, 169}},
      {Act::ServerNotice, {399, 356}, P{399, 356}, {}, {}, S{.moved = P{399, 356}}}},
     {399, 356}},
    // Asked once more and refused, the window stays where the window manager keeps it.
    {"awesome (by hand): the dark window framed and kept below its bar",
     true,
     {0, 0},
     {0, 0},
     {{Act::Map},
      {Act::Reparented, {}, P{1, 43}},
      {Act::SidesNotice, {}, {}, P{1, 22}},
      {Act::ManagerNotice, {1, 43}, {}, {}, {}, S{.moved = P{0, 21}}},
      {Act::MapNotice, {}, {}, {}, {}, S{.request = P{0, 0}}},
      {Act::ManagerNotice, {1, 43}}},
     {0, 21}},
    {"herbstluftwm (by hand): the client put where the frame was asked for",
     true,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::Reparented, {}, P{318, 214}},
      {Act::SidesNotice, {}, {}, P{4, 22}},
      {Act::ManagerNotice, {318, 214}, {}, {}, {}, S{.moved = P{314, 192}}},
      {Act::MapNotice, {}, {}, {}, {}, S{.request = P{318, 214}}},
      {Act::ManagerNotice, {318, 214}}},
     {314, 192}},
    {"dwm, bspwm (by hand): unframed, placed and moved where asked",
     true,
     {0, 0},
     {318, 214},
     {{Act::Map},
      {Act::ManagerNotice, {318, 214}, P{318, 214}},
      {Act::MapNotice},
      {Act::MoveTo, {305, 214}, {}, {}, {}, S{.request = P{305, 214}}},
      {Act::ManagerNotice, {305, 214}, P{305, 214}}},
     {305, 214}},
};

PlacementSteps Take(WindowPlacement& placement, Display& display, const Step& step) {
  if (step.client) display.client = *step.client;
  if (step.declared) display.declared = step.declared;
  if (step.frameWindow) display.frameWindow = step.frameWindow;
  switch (step.act) {
    case Act::Map:
      placement.Mapping();
      return {};
    case Act::MoveTo:
      return {.request = placement.MoveTo(step.at, display)};
    case Act::Reparented:
      return placement.Reparented(true, step.at, display);
    case Act::ServerNotice:
      return placement.Configured(false, step.at, display);
    case Act::ManagerNotice:
      return placement.Configured(true, step.at, display);
    case Act::MapNotice:
      return placement.Mapped(display);
    case Act::SidesNotice:
      return placement.SidesChanged(display);
  }
  return {};
}

TEST(WindowPlacement, FollowsEachWindowManager) {
  for (const Case& c : kCases) {
    Display display;
    display.monitor = c.monitor;
    display.declares = c.declares;
    display.client = display.OnRoot(c.wanted);
    WindowPlacement placement(c.wanted, display.client);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const PlacementSteps got = Take(placement, display, c.steps[i]);
      EXPECT_EQ(got.request, c.steps[i].expect.request) << c.what << ", step " << i;
      EXPECT_EQ(got.moved, c.steps[i].expect.moved) << c.what << ", step " << i;
    }
    EXPECT_EQ(placement.Outer(), c.outer) << c.what;
  }
}

// A second map asks again only if the window is elsewhere then; a withdrawn window's map notice,
// which comes late, asks for nothing.
TEST(WindowPlacement, AsksOnlyAfterItsOwnMap) {
  Display display;
  display.declares = false;
  display.client = {302, 189};
  display.frameWindow = display.client;
  WindowPlacement placement({300, 169}, display.client);
  placement.Reparented(true, {}, display);
  EXPECT_EQ(placement.Mapped(display), PlacementSteps{}) << "a map we did not ask for";
  placement.Mapping();
  placement.Withdrawn();
  EXPECT_EQ(placement.Mapped(display), PlacementSteps{}) << "withdrawn before its notice";
  placement.Mapping();
  EXPECT_EQ(placement.Mapped(display).request, P(300, 169));
  EXPECT_EQ(placement.Mapped(display), PlacementSteps{}) << "a second notice of the same map";
}

// Back on the root (the window manager let go of it), its place is the client's own.
TEST(WindowPlacement, UnframedAgainTakesTheClientsPlace) {
  Display display;
  display.client = {306, 236};
  display.declared = TPoint{1, 22};
  WindowPlacement placement({305, 214}, display.client);
  placement.Reparented(true, {}, display);
  EXPECT_EQ(placement.SidesChanged(display), PlacementSteps{}) << "no place known in the frame";
  EXPECT_EQ(placement.Configured(true, {306, 236}, display), PlacementSteps{});
  EXPECT_EQ(placement.Reparented(false, {306, 236}, display).moved, P(306, 236));
  EXPECT_EQ(placement.MoveTo({305, 214}, display), P(305, 214));
}

// When the display's scale changes, the window is asked for where it was last put, at the new
// scale, and the measured frame's sides (device pixels) stay as they are.
TEST(WindowPlacement, AsksAgainForWhereItWasLastPutAtTheNewScale) {
  Display display;
  display.monitor = {100, 0};
  display.declares = false;
  display.client = {420, 234};
  display.frameWindow = TPoint{418, 214};
  WindowPlacement placement({318, 214}, display.client);
  placement.Reparented(true, {}, display);
  EXPECT_EQ(placement.Configured(false, {2, 20}, display), PlacementSteps{});
  EXPECT_EQ(placement.MoveTo({305, 214}, display), P(407, 234));
  display.scale = 2;
  EXPECT_EQ(placement.RequestWanted(display), P(712, 448));
  EXPECT_EQ(placement.Outer(), P(305, 214));
}

}  // namespace
}  // namespace fw
