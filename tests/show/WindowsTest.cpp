#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/Keys.h"
#include "support/Show.h"
#include "support/TestFonts.h"

namespace fw::test {
namespace {

struct LabelSize {
  const char* name;
  TRect bounds;  // left, top, width, height as the layout was drawn
  const char* text;
};

void ExpectLabels(TForm& form, const std::vector<LabelSize>& labels) {
  for (const LabelSize& l : labels) {
    SCOPED_TRACE(l.name);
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
}

TEST(Windows, WarningLabelsSizeThemselvesAsDrawn) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  ExpectLabels(
      *TitleOS,
      {
          {"Vnimanie", TRect::FromSize(168, 16, 135, 31), "Внимание!"},
          {"Label1", TRect::FromSize(56, 64, 384, 22), "До полного удаления Вашей операционной "},
          {"Label2", TRect::FromSize(16, 96, 158, 22), "системы осталось"},
          {"Label3", TRect::FromSize(224, 96, 34, 22), "сек."},
          {"time", TRect::FromSize(192, 96, 24, 24), "30"},
          {"Lab1", TRect::FromSize(56, 152, 159, 19), "Подготовка к загрузке..."},
          {"Lab2", TRect::FromSize(56, 152, 130, 19), "Загрузка системы..."},
          {"Lab3", TRect::FromSize(56, 152, 252, 19), "Удаление всех файлов и папок О/С..."},
          {"Label4", TRect::FromSize(24, 24, 374, 22), "Не выключайте программу, иначе все сох-"},
          {"Label5", TRect::FromSize(8, 48, 387, 22), "ранённые файлы  и  папки  на  Вашем  ком-"},
          {"Label6", TRect::FromSize(6, 72, 210, 22), "пьютере будут удалены!"},
          {"Label7", TRect::FromSize(14, 96, 337, 22), "Не предпринимайте лишних действий!"},
      });
  EXPECT_EQ(TitleOS->GroupBox1->Caption(), "Это важно!");
  EXPECT_EQ(TitleOS->GroupBox1->BoundsRect(), TRect::FromSize(32, 216, 401, 129));
  EXPECT_EQ(TitleOS->Progress->BoundsRect(), TRect::FromSize(152, 184, 137, 17));
  EXPECT_EQ(TitleOS->Progress->Max(), 30);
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
  ExpectLabels(
      *TitlePelk,
      {
          {"Label1", TRect::FromSize(136, 24, 125, 24), "Поздравляю!"},
          {"Label2", TRect::FromSize(24, 64, 371, 22), "Вы клюнули на удочку программиста. Те-"},
          {"Label3", TRect::FromSize(8, 88, 384, 22), "перь, надеюсь, Вы больше не будете откры-"},
          {"Label4", TRect::FromSize(8, 112, 203, 22), "вать то, чего не знаете."},
          {"Label5", TRect::FromSize(8, 248, 158, 17), "http://www.example.org/"},
          {"Label6", TRect::FromSize(16, 160, 373, 21),
           "Свои предложения, пожелания или замечания"},
          {"Label7", TRect::FromSize(0, 184, 237, 21), "просьба отправлять на e-mail:"},
          {"Label8", TRect::FromSize(256, 184, 120, 22), " mail@host.test"},
          {"Label9", TRect::FromSize(240, 128, 67, 24), "Удачи!"},
      });
  EXPECT_EQ(TitlePelk->BitBtn1->Caption(), "OK");
  EXPECT_EQ(TitlePelk->BitBtn1->BoundsRect(), TRect::FromSize(152, 216, 97, 25));
  EXPECT_EQ(TitlePelk->ActiveControl(), TitlePelk->BitBtn1);
}

TEST(Windows, SecondLineMovesTheRevealToItsPlaceAndOtherLabelsDoNothing) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  show.RunTo(33);
  HeadlessWindow& window = show.WindowOf(*TitlePelk);
  auto where = [&] { return TPoint{window.Params().left, window.Params().top}; };
  EXPECT_EQ(where(), (TPoint{318, 214}));
  for (TLabel* other : {TitlePelk->Label1, TitlePelk->Label3, TitlePelk->Label4, TitlePelk->Label5,
                        TitlePelk->Label6, TitlePelk->Label7, TitlePelk->Label8, TitlePelk->Label9})
    show.Click(*TitlePelk, *other);
  show.RunTo(34);
  EXPECT_EQ(where(), (TPoint{318, 214}));
  show.Click(*TitlePelk, *TitlePelk->Label2);
  show.RunTo(35);
  EXPECT_EQ(where(), (TPoint{305, 214}));
  // Dragged elsewhere by the user, through the window manager, the next click puts it back.
  window.SetPosition(600, 300);
  show.Post(*TitlePelk, {WindowEvent::Type::Moved, {600, 300}});
  show.RunTo(35.5);
  EXPECT_EQ((TPoint{TitlePelk->Left(), TitlePelk->Top()}), (TPoint{600, 300}));
  show.Click(*TitlePelk, *TitlePelk->Label2);
  show.RunTo(36);
  EXPECT_EQ(where(), (TPoint{305, 214}));
  EXPECT_FALSE(show.app->Terminated());
}

struct Dismissal {
  const char* how;
  std::vector<WindowEvent> events;
};

TEST(Windows, DismissingTheRevealEndsTheProgram) {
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
  for (const Dismissal& way : ways) {
    SCOPED_TRACE(way.how);
    Show show;
    ASSERT_TRUE(show.Start()) << show.error;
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
  bool caption = false;
  for (const TRect& r : window.LastPresented()) caption |= r.Contains({32 + 10, 216 + 8});
  EXPECT_TRUE(caption);
  // ...and the lines that stayed as they were are left alone.
  for (const TControl* c : {TitleOS->Label1, TitleOS->Label2, TitleOS->Label3, TitleOS->Lab1,
                            TitleOS->Label4, TitleOS->Label5, TitleOS->Label6, TitleOS->Label7})
    EXPECT_FALSE(painted(*c)) << c->Name();
  int area = 0;
  for (const TRect& r : window.LastPresented()) area += r.Width() * r.Height();
  EXPECT_LT(area, 481 * 372 / 4);
}

// The dark cover has no controls: the window system puts its colour up, and the form paints and
// presents none of its 1024 × 750 pixels itself.
TEST(Windows, TheDarkCoverIsFilledNotPainted) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  show.RunTo(30.5);
  const HeadlessWindow& window = show.WindowOf(*Black);
  EXPECT_EQ(window.Presents(), 0);
  EXPECT_EQ(std::count(window.Pixels().begin(), window.Pixels().end(), MakePixel(64, 64, 64)),
            1024 * 750);
}

}  // namespace
}  // namespace fw::test
