/*
 * Brings up a private X server through a helper program and, unless asked not to, openbox on it;
 * the constructor returns only once the desktop is usable, and throws otherwise. The helper's one
 * line of output supplies the display name, which goes into the environment of the programs
 * started here, and the server's pid, which KillServer needs. Logs and openbox's HOME share one
 * temporary directory.
 */
#include "support/Desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/XWindows.h"

namespace fw::fault {

namespace {

using namespace std::chrono_literals;

constexpr const char* kPath = "PATH=/usr/local/bin:/usr/bin:/bin";

// Reads the starter's line, ":N PID", once the server accepts connections.
std::string ReadServerLine(int fd) {
  std::string line;
  const auto end = std::chrono::steady_clock::now() + 30s;
  // The short poll lets the deadline be checked while nothing arrives. A closed pipe makes read
  // return 0, so a starter that dies fails at once, not after 30 s.
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  throw std::runtime_error("Xvfb did not start");
}

}  // namespace

Desktop::Desktop(Manager manager, std::vector<std::string> serverOptions, const std::string& screen)
    : dir_("desktop") {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  std::vector<std::string> argv = {
      FW_START_XVFB, "--screen", screen, "--log", (dir_ / "xvfb.log").string(), "-noreset"};
  argv.insert(argv.end(), serverOptions.begin(), serverOptions.end());
  Launch server(argv, {kPath});
  // The pipe's write end, opened anew as the child's stdout.
  server.out = "/dev/fd/" + std::to_string(fds[1]);
  server.err = dir_ / "start-xvfb.log";
  server_ = std::make_unique<Process>(server);
  // Our copy of the write end must go, or the pipe would never report its end if the starter died.
  close(fds[1]);
  std::string line;
  try {
    line = ReadServerLine(fds[0]);
  } catch (...) {
    close(fds[0]);
    throw;
  }
  close(fds[0]);
  // For example ":7 4242" gives display ":7" and pid 4242.
  const size_t space = line.find(' ');
  display_ = line.substr(0, space);
  serverPid_ = std::stoi(line.substr(space + 1));
  if (manager == Manager::None) return;
  // openbox keeps a log and session files under its HOME: give it one of its own.
  Launch openbox({"openbox", "--sm-disable"},
                 {kPath, "DISPLAY=" + display_, "HOME=" + dir_.path().string()});
  openbox.err = dir_ / "openbox.log";
  manager_ = std::make_unique<Process>(openbox);
  XWindows windows(display_);
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!windows.HasWindowManager()) {
    if (std::chrono::steady_clock::now() > end) throw std::runtime_error("openbox did not start");
    std::this_thread::sleep_for(10ms);
  }
  if (!windows.ManagesAWindow(20)) throw std::runtime_error("openbox took over no window");
}

Desktop::~Desktop() {
  // openbox is a client of the server, so it is stopped first.
  manager_.reset();
  server_.reset();
}

std::vector<std::string> Desktop::Environment(const std::string& home) const {
  return {kPath, "DISPLAY=" + display_, "HOME=" + home, "LANG=C.UTF-8"};
}

void Desktop::Click(int x, int y) const {
  // No --sync: it waits for ever when the pointer is already there.
  ExitStatus status =
      RunTool(Launch({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
                     {kPath, "DISPLAY=" + display_}),
              10s);
  if (!status.Ok()) throw std::runtime_error("xdotool failed: " + status.Describe());
}

void Desktop::KillServer() {
  // The signal goes to the server's own pid, because `server_` is just the starter; that one then
  // ends by itself and is waited for.
  kill(serverPid_, SIGKILL);
  server_->WaitFor(5s);
  manager_.reset();
}

}  // namespace fw::fault
