#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/text/GdiTextSystem.h"
#include "toolkit/tests/TextCanvasTest.h"
#include "toolkit/tests/TextSystemContract.h"

namespace fw::test {
namespace {

// Wine rounds a font's ascent and descent to the nearest pixel where Windows rounds them up, so
// its cells come out up to 2 px shorter; its advances are Windows' when FreeType hints as the
// classic TrueType interpreter does (FREETYPE_PROPERTIES=truetype:interpreter-version=35).
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

struct GdiText {
  using Engine = GdiTextSystem;
  static int MinCellHeight(int expected) { return UnderWine() ? expected - 2 : expected; }
  static int MaxCellHeight(int expected) { return expected; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(GdiTextMeasure, TextMeasure, GdiText);
INSTANTIATE_TYPED_TEST_SUITE_P(GdiTextDraw, TextDraw, GdiText);

class GdiDrawTest : public TextCanvasTest<GdiTextSystem> {
 protected:
  // Whether some pixel is neither paper nor ink: an antialiased edge.
  bool HasBlendedEdges() const {
    return std::any_of(pixels_.begin(), pixels_.end(),
                       [](Pixel p) { return p != kPaper && p != kInk; });
  }
};

TEST_F(GdiDrawTest, GlyphEdgesAreAntialiased) {
  engine_.Draw(canvas_, 10, 12, Times(27, true), "Внимание!", kInk);
  EXPECT_TRUE(HasBlendedEdges());
}

// Each glyph where the advances before it put it: the line drawn whole is the same as its
// halves drawn each at the other's measured end.
TEST_F(GdiDrawTest, GlyphsSitAtTheMeasuredAdvances) {
  const FontSpec font = Times(19, true);
  engine_.Draw(canvas_, 10, 10, font, "сек.", kInk);
  const std::vector<Pixel> whole = pixels_;
  std::fill(pixels_.begin(), pixels_.end(), kPaper);
  engine_.Draw(canvas_, 10, 10, font, "се", kInk);
  engine_.Draw(canvas_, 10 + engine_.Measure(font, "се").width, 10, font, "к.", kInk);
  EXPECT_EQ(pixels_, whole);
}

}  // namespace
}  // namespace fw::test
