#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

void Keys(const Desktop& desktop, const std::string& action) {
  const ExitStatus status = RunTool(
      Launch({"xdotool", action, "Return"}, {"PATH=/usr/bin:/bin", "DISPLAY=" + desktop.Display()}),
      10s);
  ASSERT_TRUE(status.Ok()) << "xdotool " << action << ": " << status.Describe();
}

// Installed deep in the file system with a sound file missing, the program ends in its error
// box, whose message names that long path. The box still fits the 1024 x 768 screen, frame and
// all. A Return held since before it appeared (repeating) does not dismiss it unseen; a Return
// pressed once it is there does, and the program ends with 1.
TEST(ErrorBox, FitsTheScreenAndIgnoresAKeyHeldBeforeIt) {
  TempDir tree("tree");
  fs::path deep = tree.path();
  for (int i = 0; i < 12; ++i)
    deep /= "a-directory-whose-name-is-long-enough-to-matter-" + std::to_string(i);
  fs::create_directories(deep / "bin");
  fs::copy_file(BuiltTree() / "bin" / "fakewipe", deep / "bin" / "fakewipe");
  fs::copy(BuiltTree() / "share", deep / "share", fs::copy_options::recursive);
  fs::remove(deep / "share/fakewipe/d/My progects and video/Program/sounds/floor3.wav");

  Desktop desktop;
  Keys(desktop, "keydown");
  ShowOptions options;
  options.tree = deep;
  Show show(desktop, options);
  const XWindow box = show.WaitFor(kErrorTitle, 20s);
  EXPECT_GE(box.outer.left, 0) << ToString(box.outer);
  EXPECT_GE(box.outer.top, 0) << ToString(box.outer);
  EXPECT_LE(box.outer.left + box.outer.width, 1024) << ToString(box.outer);
  EXPECT_LE(box.outer.top + box.outer.height, 768) << ToString(box.outer);

  // Held past the auto-repeat's delay (660 ms), with presses repeating: the box stays.
  const auto held = std::chrono::steady_clock::now() + 2s;
  while (std::chrono::steady_clock::now() < held) {
    ASSERT_FALSE(show.Program().Poll()) << "the held key dismissed the box";
    std::this_thread::sleep_for(20ms);
  }
  Keys(desktop, "keyup");
  Keys(desktop, "key");
  const ExitStatus status = show.End(5s);
  EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
}

}  // namespace
}  // namespace fw::fault
