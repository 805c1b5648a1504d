// The show at a high pixel density: each stage looks as the 96-dpi show enlarged cell by cell,
// with text drawn sharp at the device size in the cells its measurements map to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Show.h"

namespace fw::test {
namespace {

// What a form's window shows, in device pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture OnScreen(const Show& show, const TForm& form) {
  const HeadlessWindow& window = show.WindowOf(form);
  return {window.DeviceWidth(), window.DeviceHeight(), window.Pixels()};
}

// The 96-dpi picture with each pixel filling its cell at `scale`.
Picture Enlarged(const Picture& small, const PixelScale& scale) {
  Picture big{scale.ToDevice(small.width), scale.ToDevice(small.height), {}};
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x)
      big.pixels.push_back(small.At(scale.ToLayout(x), scale.ToLayout(y)));
  return big;
}

// Where a form writes text, in layout pixels on the form: every label, each group box's caption,
// the inside of each button's focus outline.
void CollectTextCells(const TContainer& container, TextSystem& fonts, std::vector<TRect>& out) {
  for (const TControl* c : container.Controls()) {
    if (!c->Showing()) continue;
    const TPoint o = c->OriginOnForm();
    const TRect bounds = TRect::FromSize(o.x, o.y, c->Width(), c->Height());
    if (c->ClassName() == "TLabel") out.push_back(bounds);
    if (c->ClassName() == "TBitBtn")
      out.push_back({bounds.left + 5, bounds.top + 5, bounds.right - 5, bounds.bottom - 5});
    if (const auto* box = dynamic_cast<const TGroupBox*>(c)) {
      out.push_back(box->CaptionRect(fonts).Offset(o.x, o.y));
      CollectTextCells(*box, fonts, out);
    }
  }
}

struct Stage {
  std::string name;
  double seconds;
  std::function<TForm*()> form;
  std::function<void(Show&)> input;  // before running to the stage's moment
};

class Density : public ::testing::TestWithParam<int> {};

TEST_P(Density, EveryStageIsTheLayoutShowEnlargedWithSharpTextInItsCells) {
  const PixelScale scale(GetParam());
  auto clickSecondLine = [](Show& show) {
    show.At(33.5, [&show] { show.Click(*TitlePelk, *TitlePelk->Label2); });
  };
  const Stage stages[] = {
      {"warning", 0.2, [] { return static_cast<TForm*>(TitleOS); }, nullptr},
      {"heading hidden", 0.7, [] { return static_cast<TForm*>(TitleOS); }, nullptr},
      {"second step, caption green", 12.2, [] { return static_cast<TForm*>(TitleOS); }, nullptr},
      {"third step, progress", 25.3, [] { return static_cast<TForm*>(TitleOS); }, nullptr},
      {"dark cover", 31.0, [] { return static_cast<TForm*>(Black); }, nullptr},
      {"reveal", 33.3, [] { return static_cast<TForm*>(TitlePelk); }, nullptr},
      {"reveal moved", 34.0, [] { return static_cast<TForm*>(TitlePelk); }, clickSecondLine},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    Show small{TestPlatform(96)};
    ASSERT_TRUE(small.Start()) << small.error;
    if (stage.input) stage.input(small);
    small.RunTo(stage.seconds);
    const Picture expected = Enlarged(OnScreen(small, *stage.form()), scale);
    const TForm& smallForm = *stage.form();
    const WindowParams smallParams = small.WindowOf(smallForm).Params();
    std::vector<TRect> cells;
    CollectTextCells(smallForm, small.app->GetTextSystem(), cells);
    small.app.reset();

    Show big{TestPlatform(GetParam())};
    ASSERT_TRUE(big.Start()) << big.error;
    if (stage.input) stage.input(big);
    big.RunTo(stage.seconds);
    const TForm& form = *stage.form();
    ASSERT_EQ(big.MappedForms().front(), &form);
    // The window asks for the same layout geometry; the window system scales it.
    const WindowParams params = big.WindowOf(form).Params();
    EXPECT_EQ(params.left, smallParams.left);
    EXPECT_EQ(params.top, smallParams.top);
    const Picture got = OnScreen(big, form);
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);

    // A device pixel may differ only inside a text cell, or one device pixel beside one.
    std::vector<TRect> deviceCells;
    for (const TRect& cell : cells) {
      const TRect d = scale.ToDevice(cell);
      deviceCells.push_back({d.left - 1, d.top - 1, d.right + 1, d.bottom + 1});
    }
    int differing = 0, outside = 0;
    TPoint firstOutside;
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x) {
        if (got.At(x, y) == expected.At(x, y)) continue;
        ++differing;
        bool inCell = false;
        for (const TRect& d : deviceCells) inCell = inCell || d.Contains({x, y});
        if (!inCell && outside++ == 0) firstOutside = {x, y};
      }
    EXPECT_EQ(outside, 0) << "first at " << firstOutside.x << "," << firstOutside.y;
    // Text is drawn at the device size, so it is not the enlarged picture where there is text.
    if (scale.IsIdentity()) {
      EXPECT_EQ(differing, 0);
    } else if (!cells.empty()) {
      EXPECT_GT(differing, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Show, Density, ::testing::Values(96, 120, 144, 168, 192, 288));

}  // namespace
}  // namespace fw::test
