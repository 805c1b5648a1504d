#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Desktop.h"
#include "support/Privilege.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Directory names that, nested, make an install path longer than PATH_MAX (4096).
const std::string kLongName(200, 'x');
constexpr int kLongDepth = 22;
const std::string kIntoLongTree = "for i in $(seq " + std::to_string(kLongDepth) + "); do cd -P " +
                                  kLongName + " || exit 99; done";

// A copy of the built tree at the end of that long path under `dir`, removed with it.
class LongTree {
 public:
  explicit LongTree(const fs::path& dir) : dir_(dir) { Install(); }
  // Deeper than PATH_MAX, where TempDir cannot reach; rm walks it a directory at a time.
  ~LongTree() {
    try {
      RunTool(Launch({"rm", "-rf", dir_.string()}, {"PATH=/usr/bin:/bin"}), 30s);
    } catch (const std::exception&) {
    }
  }
  LongTree(const LongTree&) = delete;
  LongTree& operator=(const LongTree&) = delete;

 private:
  void Install() const;
  fs::path dir_;
};

void LongTree::Install() const {
  const std::string script = "cd \"$0\" && for i in $(seq " + std::to_string(kLongDepth) +
                             "); do mkdir " + kLongName + " && cd -P " + kLongName +
                             " || exit 99; done && mkdir bin && cp \"$1/bin/fakewipe\" bin/ && "
                             "cp -r \"$1/share\" .";
  ExitStatus status = RunTool(
      Launch({"sh", "-c", script, dir_.string(), BuiltTree().string()}, {"PATH=/usr/bin:/bin"}),
      30s);
  if (!status.Ok())
    throw std::runtime_error("cannot install under a long path: " + status.Describe());
}

struct Hostile {
  const char* name;
  // Put before the program; "$0" in a shell command is the program.
  std::vector<std::string> wrapper;
  // Part of the message the program ends with.
  const char* message;
  bool longPath = false;  // the program runs from a copy under a path longer than PATH_MAX
};

class StartUpFailure : public ::testing::TestWithParam<Hostile> {};

// A machine where the program cannot find its own files: before any window, it says why on
// stderr and exits with status 1, never by std::terminate (SIGABRT).
TEST_P(StartUpFailure, EndsWithItsMessageAndStatusOne) {
  const Hostile& hostile = GetParam();
  if (auto why = WhyWrapperCannotRun(hostile.wrapper)) GTEST_SKIP() << *why;
  TempDir dir("long");
  std::unique_ptr<LongTree> tree;
  ShowOptions options;
  options.wrapper = hostile.wrapper;
  if (hostile.longPath) {
    tree = std::make_unique<LongTree>(dir.path());
    options.wrapper = {
        "sh", "-c",
        "cd \"" + dir.path().string() + "\" && " + kIntoLongTree + " && exec ./bin/fakewipe"};
  }
  Desktop desktop;
  Show show(desktop, options);
  const ExitStatus status = show.End(20s);
  const std::string err = show.Stderr();
  EXPECT_TRUE(status.exited && status.code == 1) << status.Describe() << "; stderr: " << err;
  EXPECT_NE(err.find(std::string("fakewipe: ") + hostile.message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, StartUpFailure,
    ::testing::Values(
        // A mount namespace of its own with an empty /proc.
        // (A user other than root needs a user namespace of its own for that.)
        Hostile{"NoProc",
                {"unshare", geteuid() == 0 ? "-m" : "-rm", "sh", "-c",
                 "mount -t tmpfs none /proc && exec \"$0\""},
                "Cannot find the program's own location"},
        Hostile{
            "InstallPathLongerThanPathMax", {}, "Cannot find the program's own location", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
