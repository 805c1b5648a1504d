#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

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

// The program finds its sounds from its own place in either shape of tree: the built one
// (bin/ beside share/fakewipe/) and the installed one (games/ beside share/games/fakewipe/). Its
// warning window comes up; a sound it could not find would have brought the error box instead.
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
  ShowOptions options;
  options.wrapper = {"sh", "-c", "exec \"" + program.string() + "\""};
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  EXPECT_FALSE(show.Windows().Find(kErrorTitle)) << show.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Trees, InstallLayout,
                         ::testing::Values(Layout{"Built", "bin/fakewipe", "share/fakewipe"},
                                           Layout{"InstalledAsAGame", "games/fakewipe",
                                                  "share/games/fakewipe"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
