/*
 * Checks which entry of a list of visuals ChooseVisual picks. A TrueColor default wins whatever
 * its depth; otherwise the TrueColor visual with the most colour bits does, and where there is
 * none the answer is empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/linux/window/VisualChoice.h"

namespace fw {
namespace {

// The class numbers of X.h, written out so that no Xlib header is needed.
constexpr int kStaticGray = 0, kPseudoColor = 3, kTrueColor = 4, kDirectColor = 5;

struct Case {
  const char* what;
  std::vector<VisualOption> visuals;
  // The index in `visuals`, not the visual itself.
  std::optional<std::size_t> chosen;
};

TEST(ChooseVisual, TheDefaultWhenTrueColourElseTheRichestTrueColour) {
  const VisualOption argb32{kTrueColor, 32, 0xFF0000, 0xFF00, 0xFF, false};
  const VisualOption rgb24{kTrueColor, 24, 0xFF0000, 0xFF00, 0xFF, false};
  const VisualOption rgb565{kTrueColor, 16, 0xF800, 0x7E0, 0x1F, false};
  const VisualOption rgb233{kTrueColor, 8, 0x7, 0x38, 0xC0, false};
  const VisualOption pseudo8{kPseudoColor, 8, 0, 0, 0, true};
  const auto asDefault = [](VisualOption v) {
    v.isDefault = true;
    return v;
  };
  // In the case that expects 3, argb32 and rgb24 both have 24 colour bits; depth 32 leaves 8 bits
  // over for alpha, so rgb24 wins though it comes later.
  const Case cases[] = {
      {"a 16-bit screen with a compositor's ARGB visual", {argb32, asDefault(rgb565)}, 1},
      {"a 24-bit screen", {asDefault(rgb24), argb32}, 0},
      {"a 30-bit screen",
       {rgb24, asDefault({kTrueColor, 30, 0x3FF00000, 0xFFC00, 0x3FF, false})},
       1},
      {"a depth-32 default", {rgb24, asDefault(argb32)}, 1},
      {"an 8-bit screen with a 3-3-2 true colour", {pseudo8, rgb233}, 1},
      {"a PseudoColor default with 16 and 24 bits", {pseudo8, rgb565, argb32, rgb24}, 3},
      {"no alpha among equals", {pseudo8, argb32, rgb24}, 2},
      {"only PseudoColor and grey", {pseudo8, {kStaticGray, 8, 0, 0, 0, false}}, std::nullopt},
      {"only DirectColor", {{kDirectColor, 24, 0xFF0000, 0xFF00, 0xFF, true}}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseVisual(c.visuals), c.chosen) << c.what;
}

}  // namespace
}  // namespace fw
