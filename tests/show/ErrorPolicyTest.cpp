#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "support/Show.h"
#include "toolkit/Keys.h"

namespace fw::test {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Failure {
  const char* where;
  double failsAt;  // seconds after the start
  const char* message;
  std::function<void(Show&)> arrange;
};

// Anything thrown while the show runs ends it: its message on stderr and in the error box, status
// 1 once the box is dismissed. Behind the box nothing of the show goes on: no timer fires (the
// count, the bar, the cues, the hand-over to the dark window at 30 s), and the other windows take
// no input, so a handler that failed is not run again.
TEST(ErrorPolicy, AFailureInTheRunEndsTheProgramWithItsMessageAndNothingRunsBehindTheBox) {
  auto fail = [](const char* message) {
    return [message](TObject*) { throw std::runtime_error(message); };
  };
  const Failure failures[] = {
      {"a timer's handler", 1, "Cannot count down",
       [&](Show&) { TitleOS->Timer2->OnTimer = fail("Cannot count down"); }},
      {"the window system", 5, "The display went away",
       [](Show& show) { show.At(5, [] { throw std::runtime_error("The display went away"); }); }},
      {"a click's handler", 5, "Cannot follow the click",
       [&](Show& show) {
         TitleOS->Label1->OnClick = fail("Cannot follow the click");
         show.At(5, [&show] { show.Click(*TitleOS, *TitleOS->Label1); });
         show.At(10, [&show] { show.Click(*TitleOS, *TitleOS->Label1); });
       }},
      {"a thrown value of no exception class", 1, "An unexpected error ended the program",
       [](Show&) { TitleOS->Timer2->OnTimer = [](TObject*) { throw 42; }; }},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.where);
    Show show;
    ASSERT_TRUE(show.Start()) << show.error;
    f.arrange(show);
    std::string count, boxCaption;
    int position = -1;
    bool boxUp = false;
    show.At(f.failsAt + 0.5, [&] {
      count = TitleOS->time->Caption();
      position = TitleOS->Progress->Position();
    });
    show.At(31, [&] {
      HeadlessWindow* front = show.parts.windowSystem->Stacking().front();
      boxCaption = front->Params().caption;
      boxUp = front->Mapped();
      EXPECT_EQ(TitleOS->time->Caption(), count);
      EXPECT_EQ(TitleOS->Progress->Position(), position);
      show.parts.windowSystem->Post(*front, {WindowEvent::Type::Close, {}});
    });

    testing::internal::CaptureStderr();
    int status = show.app->Run();
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(Count(err, std::string("fakewipe: ") + f.message + "\n"), 1u) << err;
    EXPECT_TRUE(boxUp);
    EXPECT_EQ(boxCaption, "fakewipe");
    EXPECT_TRUE(show.Cues().empty());
    for (const auto& [window, mapped] : show.parts.windowSystem->MapHistory())
      EXPECT_NE(window, &show.WindowOf(*Black)) << "the dark window came up behind the box";
  }
}

// The show's count fails at 1 s, and the box comes up in front.
void FailTheCount() {
  TitleOS->Timer2->OnTimer = [](TObject*) { throw std::runtime_error("Cannot count down"); };
}

HeadlessWindow& Front(Show& show) { return *show.parts.windowSystem->Stacking().front(); }

// The box goes the ways every desktop's message box goes: its close, OK by Enter or Space, and
// Escape; the program then ends with 1.
TEST(ErrorPolicy, TheBoxGoesByItsCloseEnterSpaceOrEscape) {
  using Type = WindowEvent::Type;
  struct Way {
    const char* name;
    std::vector<WindowEvent> events;
  };
  const Way ways[] = {
      {"its close", {{Type::Close, {}}}},
      {"Enter", {{Type::KeyDown, {}, kKeyEnter}, {Type::KeyUp, {}, kKeyEnter}}},
      {"Space", {{Type::KeyDown, {}, kKeySpace}, {Type::KeyUp, {}, kKeySpace}}},
      {"Escape", {{Type::KeyDown, {}, kKeyEscape}, {Type::KeyUp, {}, kKeyEscape}}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Show show;
    ASSERT_TRUE(show.Start()) << show.error;
    FailTheCount();
    std::string caption;
    bool stayed = false;
    show.At(2, [&] {
      caption = Front(show).Params().caption;
      for (const WindowEvent& event : way.events) show.parts.windowSystem->Post(Front(show), event);
    });
    // Only a box that stayed is still there to see this.
    show.At(3, [&] {
      stayed = true;
      show.parts.windowSystem->Post(Front(show), {Type::Close, {}});
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(show.app->Run(), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(caption, "fakewipe");
    EXPECT_FALSE(stayed) << "the box did not go";
  }
}

// However long the message (a path deep in the file system, a word with nowhere to break, many
// lines of them), the box fits the screen.
TEST(ErrorPolicy, TheBoxFitsTheScreen) {
  std::string deep = "Cannot open sound file \"";
  for (int i = 0; i < 60; ++i) deep += "/a-long-directory-name-" + std::to_string(i);
  deep += "/floor3.wav\": No such file or directory";
  std::string word(1500, 'w');
  std::string many;
  for (int i = 0; i < 40; ++i) many += deep + "\n";
  const struct {
    const char* what;
    std::string message;
  } messages[] = {{"a deep path", deep}, {"one long word", word}, {"many lines", many}};
  for (const auto& m : messages) {
    SCOPED_TRACE(m.what);
    Show show;
    ASSERT_TRUE(show.Start()) << show.error;
    TitleOS->Timer2->OnTimer = [&m](TObject*) { throw std::runtime_error(m.message); };
    WindowParams box;
    show.At(2, [&] {
      box = Front(show).Params();
      show.parts.windowSystem->Post(Front(show), {WindowEvent::Type::Close, {}});
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(show.app->Run(), 1);
    testing::internal::GetCapturedStderr();
    const TRect screen = show.parts.windowSystem->Screen();
    EXPECT_EQ(box.caption, "fakewipe");
    EXPECT_GE(box.left, screen.left);
    EXPECT_GE(box.top, screen.top);
    EXPECT_LE(box.left + box.clientWidth, screen.right);
    EXPECT_LE(box.top + box.clientHeight, screen.bottom);
  }
}

// Behind the box the show's windows still repaint what is exposed of them (another window moved
// away from over them: the server keeps nothing of what was there), though no timer of theirs
// fires and they take no input.
TEST(ErrorPolicy, TheWindowsBehindTheBoxRepaintWhatIsExposed) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  FailTheCount();
  const HeadlessWindow& warning = show.WindowOf(*TitleOS);
  int before = -1, after = -1;
  show.At(2, [&] {
    before = warning.Presents();
    show.Post(*TitleOS, {WindowEvent::Type::Expose, {}});
  });
  show.At(3, [&] {
    after = warning.Presents();
    show.parts.windowSystem->Post(Front(show), {WindowEvent::Type::Close, {}});
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(show.app->Run(), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(after, before + 1);
}

// When painting is what failed, repainting the windows behind the box fails again: they are then
// left as they are, and the box stays up until it is dismissed.
TEST(ErrorPolicy, TheBoxStaysWhenTheWindowsBehindItCannotBePainted) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  // A font no text can be drawn in, on a label that does not measure itself.
  TitleOS->Timer2->OnTimer = [](TObject*) {
    TitleOS->Label4->SetAutoSize(false);
    TitleOS->Label4->Font().SetHeight(0);
  };
  std::string front;
  show.At(2, [&] { show.Post(*TitleOS, {WindowEvent::Type::Expose, {}}); });
  show.At(3, [&] {
    front = Front(show).Params().caption;
    show.parts.windowSystem->Post(Front(show), {WindowEvent::Type::Close, {}});
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(show.app->Run(), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(front, "fakewipe") << "the box went with the second failure";
  EXPECT_EQ(Count(err, "fakewipe: "), 1u) << err;
}

}  // namespace
}  // namespace fw::test
