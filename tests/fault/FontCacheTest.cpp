#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The system's configuration plus a font directory that has no cache and a cache directory
// anyone may write, where fontconfig, left to build its font set, writes one (as root also into
// the system's cache directory, which comes first). Traced to the error box of a missing sound
// file, by which time every label has been measured: the fonts are found, and nothing written.
TEST(FontCache, UncachedFontDirectoryGetsNoCache) {
  TempDir tree("tree");
  fs::create_directories(tree / "bin");
  fs::copy_file(BuiltTree() / "bin" / "fakewipe", tree / "bin" / "fakewipe");
  fs::copy(BuiltTree() / "share", tree / "share", fs::copy_options::recursive);
  fs::remove(tree.path() / "share/fakewipe/d/My progects and video/Program/sounds/50x50.wav");
  TempDir fonts("fonts");
  fs::create_directories(fonts / "uncached");
  fs::create_directories(fonts / "cache");
  fs::copy_file("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
                fonts / "uncached" / "LiberationMono-Regular.ttf");
  std::ofstream(fonts / "fonts.conf")
      << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
      << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
      << "  <dir>" << (fonts / "uncached").string() << "</dir>\n"
      << "  <cachedir>" << (fonts / "cache").string() << "</cachedir>\n</fontconfig>\n";

  Desktop desktop;
  TempDir trace("trace");
  ShowOptions options;
  options.tree = tree.path();
  options.env = {"FONTCONFIG_FILE=" + (fonts / "fonts.conf").string()};
  options.wrapper = TraceCommand(trace / "calls");
  Show show(desktop, options);
  XWindow box = show.WaitFor(kErrorTitle, 20s);
  show.DismissError(box);
  ExitStatus status = show.End(5s);
  EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
  EXPECT_NE(show.Stderr().find("50x50.wav"), std::string::npos) << show.Stderr();
  std::vector<std::string> found = show.ForbiddenCalls(trace / "calls");
  EXPECT_TRUE(found.empty()) << found.size() << " calls that write:\n" << Listing(found);
  EXPECT_TRUE(fs::is_empty(fonts / "cache"));
}

}  // namespace
}  // namespace fw::fault
