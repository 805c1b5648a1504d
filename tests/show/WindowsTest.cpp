#include <gtest/gtest.h>

#include <algorithm>

#include "support/OriginalLabels.h"
#include "support/Show.h"
#include "support/TestFonts.h"
#include "toolkit/FormArea.h"
#include "toolkit/Keys.h"

namespace fw::test {
namespace {

// Every label of the form shows its text where the original laid it out.
void ExpectOriginalLabels(TForm& form) {
  int seen = 0;
  for (const OriginalLabel& l : kOriginalLabels) {
    if (form.Name() != l.form) continue;
    SCOPED_TRACE(l.name);
    ++seen;
    TLabel* label = nullptr;
    for (TControl* c : form.Controls()) {
      if (c->Name() == l.name) label = dynamic_cast<TLabel*>(c);
      if (auto* box = c->AsContainer())
        for (TControl* inner : box->Controls())
          if (inner->Name() == l.name) label = dynamic_cast<TLabel*>(inner);
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), l.text);
    EXPECT_EQ(label->Left(), l.bounds.left);
    EXPECT_EQ(label->Top(), l.bounds.top);
    // Widths are exact; heights may be off where the replacement fonts' ascent and descent round
    // differently.
    EXPECT_EQ(label->Width(), l.bounds.Width());
    EXPECT_NEAR(label->Height(), l.bounds.Height(), TestFontsHeightSlack());
  }
  EXPECT_GT(seen, 0) << form.Name();
}

TEST(Windows, WarningLabelsSizeThemselvesAsDrawn) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  ExpectOriginalLabels(*TitleOS);
  EXPECT_EQ(TitleOS->GroupBox1->Caption(), "Это важно!");
  EXPECT_EQ(TitleOS->GroupBox1->BoundsRect(), TRect::FromSize(32, 216, 401, 129));
  EXPECT_EQ(TitleOS->Progress->BoundsRect(), TRect::FromSize(152, 184, 137, 17));
  EXPECT_EQ(TitleOS->Progress->Max(), 30);
}

// The reveal is kept on the screen from the start, before it is built, where its layout places
// it: where the built form stands.
TEST(Windows, TheRevealsLayoutPlacesItWhereTheBuiltFormStands) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  EXPECT_EQ(FormArea(TTitlePelk::Layout()), FormArea(*TitlePelk));
  EXPECT_EQ(FormArea(*TitlePelk), TRect::FromSize(318, 214, 413, 272));
}

// Every window of the program carries its icon, read from the XPM built into it.
TEST(Windows, EachWindowCarriesTheProgramsIcon) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  for (const TForm* form :
       {static_cast<TForm*>(TitleOS), static_cast<TForm*>(Black), static_cast<TForm*>(TitlePelk)}) {
    const Icon* icon = show.WindowOf(*form).Params().icon;
    ASSERT_NE(icon, nullptr) << form->Name();
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    EXPECT_EQ(icon->pixels.size(), 32u * 32u);
  }
}

TEST(Windows, RevealShowsItsTenControlsInFront) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  show.RunTo(33);
  EXPECT_EQ(show.MappedForms(), (std::vector<TForm*>{TitlePelk}));
  ExpectOriginalLabels(*TitlePelk);
  EXPECT_EQ(TitlePelk->BitBtn1->Caption(), "OK");
  EXPECT_EQ(TitlePelk->BitBtn1->BoundsRect(), TRect::FromSize(152, 216, 97, 25));
  EXPECT_EQ(TitlePelk->ActiveControl(), TitlePelk->BitBtn1);
}

TEST(Windows, SecondLineMovesTheRevealToItsPlaceAndOtherLabelsDoNothing) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  show.RunTo(33);
  HeadlessWindow& window = show.WindowOf(*TitlePelk);
  // Reads the window's own position afresh at each call, not the one the form remembers.
  auto where = [&] { return TPoint{window.Params().left, window.Params().top}; };
  EXPECT_EQ(where(), (TPoint{318, 214}));
  for (TLabel* other : {TitlePelk->Label1, TitlePelk->Label3, TitlePelk->Label4, TitlePelk->Label5,
                        TitlePelk->Label6, TitlePelk->Label7, TitlePelk->Label8, TitlePelk->Label9})
    show.Click(*TitlePelk, *other);
  // Lets the loop handle the eight clicks before the position is read; checked at once, they might
  // not have had their effect yet.
  show.RunTo(34);
  EXPECT_EQ(where(), (TPoint{318, 214}));
  show.Click(*TitlePelk, *TitlePelk->Label2);
  show.RunTo(35);
  // The click moves it 13 pixels left, from 318 to 305, and leaves the top alone.
  EXPECT_EQ(where(), (TPoint{305, 214}));
  // Dragged elsewhere by the user, through the window manager, the next click puts it back.
  window.SetPosition(600, 300);
  // Moving the window and telling the form are two steps here: SetPosition changes the window, and
  // the Moved event is how the form hears of it.
  show.Post(*TitlePelk, {WindowEvent::Type::Moved, {600, 300}});
  show.RunTo(35.5);
  // Asks the form, not the window: it must have taken over the new place before the click that
  // undoes it, or that click would not be tested from there.
  EXPECT_EQ((TPoint{TitlePelk->Left(), TitlePelk->Top()}), (TPoint{600, 300}));
  show.Click(*TitlePelk, *TitlePelk->Label2);
  show.RunTo(36);
  EXPECT_EQ(where(), (TPoint{305, 214}));
  EXPECT_FALSE(show.app->Terminated());
}

// One way to dismiss the reveal: a name for failure messages and the events that make it up,
// posted in order.
struct Dismissal {
  const char* how;
  std::vector<WindowEvent> events;
};

TEST(Windows, DismissingTheRevealEndsTheProgram) {
  // The middle of the button: it lies at 152, 216 and measures 97 by 25, so this is 200, 228.
  const TPoint ok{152 + 48, 216 + 12};
  const Dismissal ways[] = {
      {"click on OK", {{WindowEvent::Type::MouseDown, ok}, {WindowEvent::Type::MouseUp, ok}}},
      {"Space",
       {{WindowEvent::Type::KeyDown, {}, kKeySpace}, {WindowEvent::Type::KeyUp, {}, kKeySpace}}},
      {"Enter", {{WindowEvent::Type::KeyDown, {}, kKeyEnter}}},
      {"Tab, then Space",
       {{WindowEvent::Type::KeyDown, {}, kKeyTab},
        {WindowEvent::Type::KeyDown, {}, kKeySpace},
        {WindowEvent::Type::KeyUp, {}, kKeySpace}}},
      {"the close box", {{WindowEvent::Type::Close, {}}}},
  };
  // A dismissal ends the program, so each way needs a show of its own.
  for (const Dismissal& way : ways) {
    SCOPED_TRACE(way.how);
    Show show;
    ASSERT_TRUE(show.Start()) << show.error;
    // The input arrives at 34 s, when the next count is due as well. The count read -3 from 33 s
    // on, and a tick handled before the dismissal would make it -4.
    show.At(34, [&] {
      for (const WindowEvent& e : way.events) show.Post(*TitlePelk, e);
    });
    show.RunTo(40);
    EXPECT_TRUE(show.app->Terminated());
    EXPECT_EQ(TitleOS->time->Caption(), "-3");  // ended before the tick due at the same moment
    EXPECT_TRUE(show.MappedForms().empty());
  }
}

TEST(Windows, PressingOkAndSlidingOffDoesNotPressIt) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  // The press lands in the middle of OK and the release at 20, 20, well outside it. The button
  // must then neither act nor stay drawn as pressed.
  show.At(34, [&] {
    show.Post(*TitlePelk, {WindowEvent::Type::MouseDown, {200, 228}});
    show.Post(*TitlePelk, {WindowEvent::Type::MouseUp, {20, 20}});
  });
  show.RunTo(35);
  EXPECT_FALSE(show.app->Terminated());
  EXPECT_FALSE(TitlePelk->BitBtn1->Down());
}

TEST(Windows, ATickRepaintsOnlyWhatChanged) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  show.RunTo(0.9);
  HeadlessWindow& window = show.WindowOf(*TitleOS);
  int before = window.Presents();
  show.RunTo(1.0);
  show.app->HandleMessage();  // paints what the tick at 1 s changed, then waits for the next one
  ASSERT_EQ(window.Presents(), before + 1);
  auto painted = [&](const TControl& c) {
    TPoint o = c.OriginOnForm();
    TRect area = TRect::FromSize(o.x, o.y, c.Width(), c.Height());
    for (const TRect& r : window.LastPresented())
      if (!r.Intersect(area).Empty()) return true;
    return false;
  };
  // The heading blinked, the count and the bar moved, the caption flashed...
  for (const TControl* c :
       {static_cast<TControl*>(TitleOS->Vnimanie), static_cast<TControl*>(TitleOS->time),
        static_cast<TControl*>(TitleOS->Progress)})
    EXPECT_TRUE(painted(*c)) << c->Name();
  bool caption = false, strip = false;
  for (const TRect& r : window.LastPresented()) {
    caption |= r.Contains({32 + 10, 216 + 8});
    strip |= r.Contains({32 + 300, 216 + 8});
  }
  EXPECT_TRUE(caption);
  // The caption's colour changed, not the frame's edge beyond it.
  EXPECT_FALSE(strip);
  // ...and the lines that stayed as they were are left alone.
  for (const TControl* c : {TitleOS->Label1, TitleOS->Label2, TitleOS->Label3, TitleOS->Lab1,
                            TitleOS->Label4, TitleOS->Label5, TitleOS->Label6, TitleOS->Label7})
    EXPECT_FALSE(painted(*c)) << c->Name();
  int area = 0;
  for (const TRect& r : window.LastPresented()) area += r.Width() * r.Height();
  EXPECT_LT(area, 481 * 372 / 4);
}

// The bar is drawn in whole blocks: a step inside the last one repaints nothing of it, and a step
// that adds a block repaints that block alone.
TEST(Windows, TheBarRepaintsOnlyTheBlockAStepAdds) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  HeadlessWindow& window = show.WindowOf(*TitleOS);
  const TControl& bar = *TitleOS->Progress;
  const TRect area =
      TRect::FromSize(bar.OriginOnForm().x, bar.OriginOnForm().y, bar.Width(), bar.Height());
  auto barPainted = [&](double at) {
    show.RunTo(at - 0.1);
    show.RunTo(at);
    show.app->HandleMessage();  // paints what the tick changed
    int width = 0;
    for (const TRect& r : window.LastPresented())
      if (const TRect on = r.Intersect(area); !on.Empty()) width += on.Width();
    return width;
  };
  // 133 pixels of well for 30 steps, blocks of 8 and a gap of 2: the 2nd step fills 8 pixels,
  // still the first block; the 3rd fills 13, the second block's first.
  EXPECT_EQ(barPainted(2.0), 0);
  const int added = barPainted(3.0);
  EXPECT_GT(added, 0);
  EXPECT_LE(added, 10);
}

// What the screen holds after each repaint of only what changed is the whole form painted afresh,
// at any pixel density: nothing a change draws lies outside what it marked for repainting.
TEST(Windows, RepaintsOfWhatChangedAddUpToTheWholeForm) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Show show{TestPlatform(dpi)};
    ASSERT_TRUE(show.Start()) << show.error;
    const PixelScale scale(dpi);
    for (double t = 0.25; t < 30; t += 0.5) {
      show.RunTo(t);
      const HeadlessWindow& window = show.WindowOf(*TitleOS);
      std::vector<Pixel> fresh(window.Pixels().size());
      Canvas canvas(fresh.data(), window.DeviceWidth(), window.DeviceHeight(), window.DeviceWidth(),
                    scale);
      TitleOS->PaintTo(canvas);
      ASSERT_TRUE(fresh == window.Pixels()) << "at " << t << " s";
    }
  }
}

// The dark cover has no controls: the window system puts its colour up, and the form paints and
// presents none of its 1024 × 750 pixels itself.
TEST(Windows, TheDarkCoverIsFilledNotPainted) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  // Half a second after the dark window came up at 30 s, and before the reveal replaces it at 33
  // s.
  show.RunTo(30.5);
  const HeadlessWindow& window = show.WindowOf(*Black);
  // No present by the form, yet the next check finds the full 768000 pixels in the cover's colour,
  // so the colour must have come from the window itself.
  EXPECT_EQ(window.Presents(), 0);
  EXPECT_EQ(std::count(window.Pixels().begin(), window.Pixels().end(), MakePixel(64, 64, 64)),
            1024 * 750);
}

}  // namespace
}  // namespace fw::test
