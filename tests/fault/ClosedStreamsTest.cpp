#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Started as `fakewipe 2>&-`: the program finds its standard error closed, and the first
// descriptor it opens would take its number.
const std::vector<std::string> kStderrClosed = {"sh", "-c", "exec \"$0\" 2>&-"};

// The write end of a pipe whose reader has gone, left open across exec for the program to have
// as its standard error: a write there fails with EPIPE and raises SIGPIPE.
class UnreadPipe {
 public:
  UnreadPipe() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
    close(fds[0]);
    fd_ = fds[1];
  }
  ~UnreadPipe() { close(fd_); }
  UnreadPipe(const UnreadPipe&) = delete;
  UnreadPipe& operator=(const UnreadPipe&) = delete;
  std::vector<std::string> AsStderr() const {
    const std::string n = std::to_string(fd_);
    return {"sh", "-c", "exec \"$0\" 2>&" + n + " " + n + ">&-"};
  }

 private:
  int fd_ = -1;
};

class MissingSoundFile : public ::testing::TestWithParam<bool> {};

// A missing sound file with standard error closed, or a pipe no one reads: the report still
// comes up in its box, and dismissing it ends the program with status 1. (With stderr closed,
// the display's connection took descriptor 2 and the message went into the X protocol stream:
// no box ever came. With the pipe, the message's write raised SIGPIPE.)
TEST_P(MissingSoundFile, ErrorBoxStillComes) {
  TempDir tree("tree");
  fs::create_directories(tree / "bin");
  fs::copy_file(BuiltTree() / "bin" / "fakewipe", tree / "bin" / "fakewipe");
  fs::copy(BuiltTree() / "share", tree / "share", fs::copy_options::recursive);
  fs::remove(tree.path() / "share/fakewipe/d/My progects and video/Program/sounds/floor3.wav");

  Desktop desktop;
  UnreadPipe pipe;
  ShowOptions options;
  options.tree = tree.path();
  options.wrapper = GetParam() ? kStderrClosed : pipe.AsStderr();
  Show show(desktop, options);
  XWindow box = show.WaitFor(kErrorTitle, 20s);
  show.DismissError(box);
  ExitStatus status = show.End(5s);
  EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
}

INSTANTIATE_TEST_SUITE_P(Stderr, MissingSoundFile, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Closed" : "PipeNoOneReads");
});

// The X server goes away with standard error closed: the program ends with status 1, not by
// SIGPIPE from writing its message into the dead connection.
TEST(ClosedStreams, LostDisplayEndsWithStatusOne) {
  Desktop desktop;
  ShowOptions options;
  options.wrapper = kStderrClosed;
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  show.Disconnect();
  desktop.KillServer();
  auto status = show.Program().WaitFor(5s);
  ASSERT_TRUE(status) << "still running after the display went away";
  EXPECT_TRUE(status->exited && status->code == 1) << status->Describe();
}

}  // namespace
}  // namespace fw::fault
