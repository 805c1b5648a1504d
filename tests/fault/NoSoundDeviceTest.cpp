#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What a crashed server leaves behind: its socket, with no one listening.
void LeaveDeadSocket(const fs::path& path) {
  fs::create_directories(path.parent_path());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  if (!bound) throw std::runtime_error("cannot make a socket at " + path.string());
}

struct NoSound {
  const char* name;
  std::vector<std::string> env;
  bool deadServer = false;  // a dead server's socket in the runtime directory
};

class NoSoundDevice : public ::testing::TestWithParam<NoSound> {};

// No sound card, and no sound server that answers: the show runs its course silently and ends
// with status 0 after OK. It is traced too, since here the sound libraries look for servers and
// devices that are not there, and must leave no trace of it.
TEST_P(NoSoundDevice, ShowCompletesSilentlyAndWritesNothing) {
  Desktop desktop;
  TempDir trace("trace");
  // Kept short of spaces, as a socket's path is.
  const fs::path runtime = fs::temp_directory_path() / ("fw-dead-" + std::to_string(getpid()));
  ShowOptions options;
  options.env = GetParam().env;
  if (GetParam().deadServer) {
    LeaveDeadSocket(runtime / "pulse" / "native");
    options.env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
  }
  options.wrapper = TraceCommand(trace / "calls");
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  EXPECT_EQ(show.Stderr(), "");

  EXPECT_EQ(Listing(show.ForbiddenCalls(trace / "calls")), "");
  EXPECT_TRUE(fs::is_empty(show.Dir() / "home"));
  EXPECT_TRUE(fs::is_empty(show.Dir() / "runtime"));
  if (GetParam().deadServer) {
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(runtime), {}), 2)
        << "the runtime directory holds more than the dead server's socket";
    fs::remove_all(runtime);
  }
}

// This machine has no sound card and, unless a test starts one, runs no sound server.
INSTANTIATE_TEST_SUITE_P(
    Machines, NoSoundDevice,
    ::testing::Values(NoSound{"NoServer", {}}, NoSound{"NoRuntimeDirectory", {"XDG_RUNTIME_DIR"}},
                      NoSound{"DeadServer", {}, true},
                      NoSound{"NamedServerMissing",
                              {"PULSE_SERVER=unix:/nonexistent/pulse/native"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
