#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "files/ScopedEnv.h"
#include "platform/linux/window/WindowImage.h"
#include "support/Desktop.h"
// Xlib's macros come with these: after our own headers.
#include <X11/Xutil.h>

#include "platform/linux/window/XConnection.h"

// Xlib's None would hide the desktop's.
#undef None

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 200, kHeight = 100;

unsigned long ViewableWindow(XConnection& x) {
  XSetWindowAttributes attributes{};
  attributes.colormap = x.Colors();
  attributes.border_pixel = 0;
  const unsigned long window =
      XCreateWindow(x.Display(), x.Root(), 0, 0, kWidth, kHeight, 0, x.Depth(), InputOutput,
                    x.Visual(), CWColormap | CWBorderPixel, &attributes);
  XMapWindow(x.Display(), window);
  const auto end = std::chrono::steady_clock::now() + 10s;
  XWindowAttributes state{};
  while (XGetWindowAttributes(x.Display(), window, &state) && state.map_state != IsViewable &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(state.map_state, IsViewable) << "the window was not mapped";
  return window;
}

// The window's pixels in `r`, as the server holds them.
std::vector<unsigned long> Shown(XConnection& x, unsigned long window, const TRect& r) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(x.Display(), window, r.left, r.top, static_cast<unsigned>(r.Width()),
                            static_cast<unsigned>(r.Height()), AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

// One look of a part: a colour, and one pixel of another colour `mark` pixels in, if any.
struct Look {
  TRect part;
  Pixel colour;
  int mark = -1;
};

std::vector<unsigned long> Drawn(XConnection& x, const Look& look) {
  std::vector<unsigned long> pixels;
  for (int y = 0; y < look.part.Height(); ++y)
    for (int i = 0; i < look.part.Width(); ++i)
      pixels.push_back(
          x.Format().Pack(y == 1 && i == look.mark ? MakePixel(0, 0, 255) : look.colour));
  return pixels;
}

void Draw(WindowImage& image, const Look& look) {
  Canvas canvas = image.Pixels(kWidth, kHeight, {});
  canvas.FillDeviceRect(look.part, look.colour);
  if (look.mark >= 0)
    canvas.FillDeviceRect({look.part.left + look.mark, look.part.top + 1,
                           look.part.left + look.mark + 1, look.part.top + 2},
                          MakePixel(0, 0, 255));
}

class WindowImageTest : public testing::TestWithParam<const char*> {};

// A small part put again looking as it did is copied from the server's copy of that look, and
// its pixels do not go over the connection again; a part that looks in the least different, or
// one at another place, goes over whole. Whichever way it goes up, the window shows what was
// drawn, on a screen whose pixels are ours (24 bits) and on one whose are not (16 bits).
TEST_P(WindowImageTest, APartPutAgainAsItLookedIsCopiedAndShowsWhatWasDrawn) {
  Desktop desktop(Desktop::Manager::None, {}, GetParam());
  test::ScopedEnv display("DISPLAY", desktop.Display());
  XConnection x("fw_fault_tests");
  const unsigned long window = ViewableWindow(x);
  WindowImage image(x, window);

  const TRect part{10, 10, 60, 30}, elsewhere{10, 40, 60, 60};
  const Pixel red = MakePixel(200, 0, 0), green = MakePixel(0, 160, 0);
  struct Step {
    const char* what;
    Look look;
    bool sent;
  };
  const Step steps[] = {
      {"the first look", {part, red}, true},
      {"a second look", {part, green}, true},
      {"the first look again", {part, red}, false},
      {"the second look again", {part, green}, false},
      {"the first look with one pixel of another colour", {part, red, 7}, true},
      {"that look again", {part, red, 7}, false},
      // The part keeps its last two looks: the second and the one with the pixel.
      {"the first look after two others", {part, red}, true},
      {"the first look at another place", {elsewhere, red}, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t before = image.PixelsSent();
    Draw(image, step.look);
    image.Put({step.look.part});
    const std::size_t sent = image.PixelsSent() - before;
    EXPECT_EQ(sent, step.sent ? std::size_t(step.look.part.Width() * step.look.part.Height()) : 0u);
    EXPECT_EQ(Shown(x, window, step.look.part), Drawn(x, step.look));
  }

  // Looks are kept of a few parts only: after many others, the part's last goes over again.
  for (int i = 0; i < 10; ++i) {
    const Look other{{70 + 12 * i, 10, 80 + 12 * i, 20}, green};
    Draw(image, other);
    image.Put({other.part});
  }
  const std::size_t before = image.PixelsSent();
  const Look last{part, red};
  Draw(image, last);
  image.Put({part});
  EXPECT_EQ(image.PixelsSent() - before, std::size_t(part.Width() * part.Height()));
  EXPECT_EQ(Shown(x, window, part), Drawn(x, last));
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowImageTest, testing::Values("640x480x24", "640x480x16"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(8) + "Bits";
                         });

}  // namespace
}  // namespace fw::fault
