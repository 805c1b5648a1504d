#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/Desktop.h"
#include "support/Privilege.h"
#include "support/Show.h"
#include "support/SoundServer.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The limit on processes binds no one as root: there, the program runs as nobody.
std::vector<std::string> AsUserOtherThanRoot(std::vector<std::string> wrapper) {
  if (geteuid() != 0) return wrapper;
  std::vector<std::string> nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  nobody.insert(nobody.end(), wrapper.begin(), wrapper.end());
  return nobody;
}

// A copy of the built tree that any user can read: the build may be where only its owner reaches
// (root's home is 0700).
class ReadableTree {
 public:
  ReadableTree() {
    fs::create_directories(dir_ / "bin");
    fs::copy_file(BuiltTree() / "bin" / "fakewipe", dir_ / "bin" / "fakewipe");
    fs::copy(BuiltTree() / "share", dir_ / "share", fs::copy_options::recursive);
    // Whatever the umask made of the build.
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      const bool searchable = entry.is_directory() || entry.path().filename() == "fakewipe";
      chmod(entry.path().c_str(), searchable ? 0755 : 0644);
    }
    chmod(dir_.path().c_str(), 0755);
  }
  const fs::path& Path() const { return dir_.path(); }

 private:
  TempDir dir_{"tree"};
};

struct Limit {
  const char* name;
  std::vector<std::string> wrapper;  // sets the limit, then starts the program
  bool otherUser = false;            // run by a user other than root
};

class SmallLimit : public ::testing::TestWithParam<Limit> {};

// Under a small resource limit, with a live sound server, the show runs its course and OK ends
// it with status 0: the program plays on or goes silent, but no limit crashes it.
TEST_P(SmallLimit, ShowRunsToTheEnd) {
  const Limit& limit = GetParam();
  ShowOptions options;
  options.wrapper = limit.otherUser ? AsUserOtherThanRoot(limit.wrapper) : limit.wrapper;
  if (auto why = WhyWrapperCannotRun(options.wrapper)) GTEST_SKIP() << *why;
  std::unique_ptr<ReadableTree> tree;
  if (limit.otherUser && geteuid() == 0) {
    tree = std::make_unique<ReadableTree>();
    options.tree = tree->Path();
  }
  Desktop desktop;
  SoundServer server;
  options.env = {"XDG_RUNTIME_DIR=" + server.RuntimeDir().string()};
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SmallLimit,
    ::testing::Values(
        // fontconfig's parse and the sound libraries need more than 64 KiB of stack.
        Limit{"Stack64KiB", {"prlimit", "--stack=65536", "--"}},
        // The sound server's shared memory is a file that may not grow.
        Limit{"FileSize0", {"prlimit", "--fsize=0", "--"}},
        // Too little room for a thread's stack: the fonts load without one.
        Limit{"AddressSpace16MiB", {"prlimit", "--as=16777216", "--"}},
        // No thread can start.
        Limit{"OneProcess", {"prlimit", "--nproc=1", "--"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
