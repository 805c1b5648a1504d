/*
 * Plays the whole show without a display and checks what stands on screen, which sounds have
 * started and how the program ends, at chosen seconds. Each test builds a fresh Show and calls
 * Start first, because the global form pointers the checks read are null until it succeeds. At
 * schedules an action for a later moment, so it comes before the RunTo that carries the show past
 * it. The results are read from the forms themselves and from the records kept by the media and
 * window system in show.parts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/Show.h"

namespace fw::test {
namespace {

using Forms = std::vector<TForm*>;
using Cues = std::vector<std::string>;

// Null when all three labels are hidden, which then fails the caller's comparison. Two visible at
// once are reported here, but the loop goes on and returns the later one.
TLabel* VisiblePhaseLabel() {
  TLabel* visible = nullptr;
  for (TLabel* l : {TitleOS->Lab1, TitleOS->Lab2, TitleOS->Lab3}) {
    if (!l->Visible()) continue;
    EXPECT_EQ(visible, nullptr) << "two phase labels at once";
    visible = l;
  }
  return visible;
}

TEST(Show, StartsWithTheWarningWindowAloneAtItsStartPosition) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  // The outer parentheses keep the preprocessor from splitting the braced list at its commas into
  // extra macro arguments.
  EXPECT_EQ(show.parts.media->opened, (Cues{"floor3.wav", "expmedium2.wav", "50x50.wav"}));
  EXPECT_EQ(show.MappedForms(), (Forms{TitleOS}));
  const WindowParams& warning = show.WindowOf(*TitleOS).Params();
  EXPECT_EQ(warning.border, TBorderStyle::bsNone);
  EXPECT_EQ((TRect::FromSize(warning.left, warning.top, warning.clientWidth, warning.clientHeight)),
            (TRect::FromSize(300, 169, 481, 372)));
  EXPECT_EQ(warning.caption, "Операционная система");
  // The dark window and the reveal have their geometry from the start, though neither is mapped
  // yet.
  const WindowParams& black = show.WindowOf(*Black).Params();
  EXPECT_EQ((TRect::FromSize(black.left, black.top, black.clientWidth, black.clientHeight)),
            (TRect::FromSize(0, 0, 1024, 750)));
  const WindowParams& reveal = show.WindowOf(*TitlePelk).Params();
  EXPECT_EQ(reveal.border, TBorderStyle::bsDialog);
  EXPECT_EQ((TRect::FromSize(reveal.left, reveal.top, reveal.clientWidth, reveal.clientHeight)),
            (TRect::FromSize(318, 214, 413, 272)));
  EXPECT_EQ(reveal.caption, "Поздравления!");
  // The warning window is never seen at its layout position: it is first mapped already moved.
  ASSERT_FALSE(show.parts.windowSystem->MapHistory().empty());
  EXPECT_EQ(show.parts.windowSystem->MapHistory()[0].first, &show.WindowOf(*TitleOS));
}

// What must hold once the show has run to `at`; `cues` is cumulative, every sound started so far.
struct Stage {
  double at;
  const char* text;
  int phase;  // 1..3
  int progress;
  const char* front;  // the only mapped window
  Cues cues;
};

TEST(Show, RunsEveryStageAtItsMoment) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  const Cues c1{"floor3.wav"}, c2{"floor3.wav", "expmedium2.wav"},
      c3{"floor3.wav", "expmedium2.wav", "50x50.wav"};
  // One show runs through all the rows, so their times must ascend. Pairs such as 9.9 and 10
  // straddle a change: at 9.9 s nine ticks have passed, giving 30 - 9 = 21 and progress 9; the
  // tenth gives 20 and the second phase. After 30 s the bar stays full while the count goes on
  // below zero.
  const Stage stages[] = {
      {0, "30", 1, 0, "TitleOS", {}},      {1, "29", 1, 1, "TitleOS", {}},
      {9.9, "21", 1, 9, "TitleOS", {}},    {10, "20", 2, 10, "TitleOS", {}},
      {19.5, "11", 2, 19, "TitleOS", {}},  {20, "10", 3, 20, "TitleOS", {}},
      {22.9, "8", 3, 22, "TitleOS", {}},   {23, "7", 3, 23, "TitleOS", c1},
      {29.9, "1", 3, 29, "TitleOS", c1},   {30, "0", 3, 30, "Black", c2},
      {32.9, "-2", 3, 30, "Black", c2},    {33, "-3", 3, 30, "TitlePelk", c3},
      {60, "-30", 3, 30, "TitlePelk", c3},
  };
  for (const Stage& s : stages) {
    show.RunTo(s.at);
    SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
    EXPECT_EQ(TitleOS->time->Caption(), s.text);
    TLabel* phases[] = {TitleOS->Lab1, TitleOS->Lab2, TitleOS->Lab3};
    EXPECT_EQ(VisiblePhaseLabel(), phases[s.phase - 1]);
    EXPECT_EQ(TitleOS->Progress->Position(), s.progress);
    Forms mapped = show.MappedForms();
    // Fatal, since mapped[0] is read next.
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0]->Name(), s.front);
    EXPECT_EQ(show.Cues(), s.cues);
  }
  // Each cue came exactly at its tick.
  ASSERT_EQ(show.parts.media->plays.size(), 3u);
  // The rows above only bracket a cue between two samples, 22.9 and 23 s for the first; the
  // recorded times pin it down.
  EXPECT_DOUBLE_EQ(show.Seconds(show.parts.media->plays[0].when), 23);
  EXPECT_DOUBLE_EQ(show.Seconds(show.parts.media->plays[1].when), 30);
  EXPECT_DOUBLE_EQ(show.Seconds(show.parts.media->plays[2].when), 33);
  // The countdown label stays anchored at its left edge as the text changes width.
  EXPECT_EQ(TitleOS->time->Left(), 192);
  EXPECT_EQ(TitleOS->time->Top(), 96);
}

TEST(Show, HeadingBlinksAndCaptionFlashesEveryHalfSecond) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  for (int step = 0; step <= 80; ++step) {  // on through the end of the show, unseen
    show.RunTo(step * 0.5);
    SCOPED_TRACE(testing::Message() << "at " << step * 0.5 << " s");
    // Even steps are whole seconds: at step 3, 1.5 s, the heading is hidden and the caption green.
    bool even = step % 2 == 0;
    EXPECT_EQ(TitleOS->Vnimanie->Visible(), even);
    EXPECT_EQ(TitleOS->GroupBox1->Font().Color(), even ? clRed : clGreen);
    for (TLabel* l : {TitleOS->Label4, TitleOS->Label5, TitleOS->Label6, TitleOS->Label7})
      EXPECT_EQ(l->Font().Color(), clBlue);
  }
}

TEST(Show, CaptionOfAnyOtherColourTurnsRed) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  // One unit short of clRed. The first flash turns a red caption green, so red at 0.5 s shows that
  // only the exact colour counts as red.
  TitleOS->GroupBox1->Font().SetColor(RGB(254, 0, 0));
  show.RunTo(0.5);
  EXPECT_EQ(TitleOS->GroupBox1->Font().Color(), clRed);
}

TEST(Show, ClosingTheWarningWindowEndsTheProgramBeforeAnythingElseIsShown) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  // Between ticks: twelve have passed, so the count stays at 30 - 12 = 18, although the run is
  // asked to go on past every later stage.
  show.At(12.25, [&] { show.Post(*TitleOS, {WindowEvent::Type::Close, {}}); });
  show.RunTo(40);
  EXPECT_TRUE(show.app->Terminated());
  EXPECT_EQ(TitleOS->time->Caption(), "18");
  EXPECT_TRUE(show.Cues().empty());
  for (const auto& [window, mapped] : show.parts.windowSystem->MapHistory())
    EXPECT_EQ(window, &show.WindowOf(*TitleOS));
}

TEST(Show, ClosingTheDarkWindowOnlyHidesItAndTheRevealStillComes) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  // Falls between the dark window's arrival at 30 s and the reveal at 33 s, leaving a second with
  // nothing mapped and the program still running.
  show.At(31, [&] { show.Post(*Black, {WindowEvent::Type::Close, {}}); });
  show.RunTo(32);
  EXPECT_FALSE(show.app->Terminated());
  EXPECT_TRUE(show.MappedForms().empty());
  show.RunTo(33);
  EXPECT_EQ(show.MappedForms(), (Forms{TitlePelk}));
}

TEST(Show, MissingSoundFileStopsStartUpBeforeAnyWindow) {
  for (const char* missing : {"floor3.wav", "expmedium2.wav", "50x50.wav"}) {
    SCOPED_TRACE(missing);
    TestPlatform parts;
    parts.media->missing = {missing};
    // The parts are moved into the show, so the missing file is set beforehand and the records are
    // read through show.parts afterwards.
    Show show(std::move(parts));
    EXPECT_FALSE(show.Start());
    EXPECT_NE(show.error.find(missing), std::string::npos) << show.error;
    EXPECT_EQ(TitleOS, nullptr);
    EXPECT_EQ(Black, nullptr);
    EXPECT_EQ(TitlePelk, nullptr);
    EXPECT_TRUE(show.parts.windowSystem->MapHistory().empty());
    // The players after the failing one are never opened.
    const Cues all{"floor3.wav", "expmedium2.wav", "50x50.wav"};
    // The files ahead of the missing one: none for floor3.wav, floor3.wav alone for
    // expmedium2.wav.
    Cues before(all.begin(), std::find(all.begin(), all.end(), missing));
    EXPECT_EQ(show.parts.media->opened, before);
  }
}

// RunTo stops where the program ends, before the moment it was asked for: here the warning is
// closed at 5 s. Its mark of that moment must not reach back into the call that has returned when
// a later loop, here the error box's, gets there (scripts/sanitize.sh catches any use of a
// finished call's locals).
TEST(Show, RunToLeavesNothingBehindWhenTheProgramEndsFirst) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  show.At(5, [&] { show.Post(*TitleOS, {WindowEvent::Type::Close, {}}); });
  show.RunTo(10);
  EXPECT_TRUE(show.app->Terminated());
  bool boxUp = false;
  // Set before the box is raised, as its loop runs inside ReportError; 12 s lies beyond the
  // unreached 10 s mark, so that loop has to pass it before the box is closed.
  show.At(12, [&] {
    HeadlessWindow& box = *show.parts.windowSystem->Stacking().front();
    boxUp = box.Params().caption == "fakewipe";
    show.parts.windowSystem->Post(box, {WindowEvent::Type::Close, {}});
  });
  testing::internal::CaptureStderr();
  show.app->ReportError(std::runtime_error("Cannot go on"));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(boxUp);
}

}  // namespace
}  // namespace fw::test
