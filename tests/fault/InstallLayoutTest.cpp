#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Layout {
  const char* name;
  const char* program;  // under the tree
  const char* data;     // where the program's files are, under the tree
};

class InstallLayout : public ::testing::TestWithParam<Layout> {};

// Every traced call whose result is a descriptor of `file`: an open that found it.
int OpensOf(const fs::path& trace, const fs::path& file) {
  int opens = 0;
  for (const auto& entry : fs::directory_iterator(trace.parent_path())) {
    if (!entry.path().filename().string().starts_with(trace.filename().string() + ".")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      opens += line.find("= ") != std::string::npos && line.ends_with("<" + file.string() + ">");
  }
  return opens;
}

// The program finds its sounds from its own place in either shape of tree: the built one
// (bin/ beside share/fakewipe/) and the installed one (games/ beside share/games/fakewipe/). Its
// warning window comes up (a sound it could not find would have brought the error box instead),
// and what it opened were the sound files of that tree, not of the build it came from.
TEST_P(InstallLayout, FindsItsSounds) {
  const Layout& layout = GetParam();
  TempDir tree("tree");
  const fs::path program = tree.path() / layout.program;
  fs::create_directories(program.parent_path());
  fs::copy_file(BuiltTree() / "bin" / "fakewipe", program);
  fs::create_directories(tree.path() / layout.data);
  fs::copy(BuiltTree() / "share" / "fakewipe", tree.path() / layout.data,
           fs::copy_options::recursive);

  Desktop desktop;
  TempDir trace("trace");
  ShowOptions options;
  options.wrapper = TraceCommand(trace / "calls");
  for (const char* word : {"sh", "-c"}) options.wrapper.push_back(word);
  options.wrapper.push_back("exec \"" + program.string() + "\"");
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  const fs::path sounds = tree.path() / layout.data / "d/My progects and video/Program/sounds";
  for (const char* cue : {"floor3.wav", "expmedium2.wav", "50x50.wav"})
    EXPECT_GT(OpensOf(trace / "calls", sounds / cue), 0) << cue << " was not opened in its tree";
}

INSTANTIATE_TEST_SUITE_P(Trees, InstallLayout,
                         ::testing::Values(Layout{"Built", "bin/fakewipe", "share/fakewipe"},
                                           Layout{"InstalledAsAGame", "games/fakewipe",
                                                  "share/games/fakewipe"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
