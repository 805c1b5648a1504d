#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
  // Set: the program starts with no descriptor left to open, and the line that holds the
  // message goes on to say this.
  const char* because = nullptr;
};

// The library that takes every descriptor left, named alone for LD_PRELOAD (which ld.so splits at
// spaces) and found through LD_LIBRARY_PATH.
std::vector<std::string> NoDescriptorsLeft() {
  const fs::path library = FW_NO_DESCRIPTORS_LIBRARY;
  return {"LD_PRELOAD=" + library.filename().string(),
          "LD_LIBRARY_PATH=" + library.parent_path().string()};
}

// Whether a line of `err` written by the program holds `message`, and after it `because`.
bool SaysIt(const std::string& err, const std::string& message, const char* because) {
  for (size_t at = 0; at < err.size();) {
    const size_t end = std::min(err.find('\n', at), err.size());
    const std::string line = err.substr(at, end - at);
    at = end + 1;
    const size_t found = line.find(message);
    if (line.rfind("fakewipe: ", 0) != 0 || found == std::string::npos) continue;
    if (!because || line.find(because, found) != std::string::npos) return true;
  }
  return false;
}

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
  if (hostile.because) options.env = NoDescriptorsLeft();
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
  EXPECT_TRUE(SaysIt(err, hostile.message, hostile.because)) << err;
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
        Hostile{"InstallPathLongerThanPathMax", {}, "Cannot find the program's own location", true},
        // The X connection finds no descriptor: not the server's refusal, nor no display. (The
        // fonts, read at the same time, fail too and want a box; no box can be shown then.)
        // A small limit keeps the library's filling of the table short.
        Hostile{"NoDescriptorForTheDisplay",
                {"sh", "-c", "ulimit -n 64 && exec \"$0\""},
                "cannot connect to the X display",
                false,
                "too many open files"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
