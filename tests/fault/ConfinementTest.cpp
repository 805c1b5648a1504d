#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "preload/Attempts.h"
#include "support/Desktop.h"
#include "support/Recording.h"
#include "support/Show.h"
#include "support/SoundServer.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

int LandlockVersion() {
  return static_cast<int>(syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U));
}

void MakeTargets(const fs::path& place) {
  for (const char* file : kAttemptFiles) WriteBytes(place / file, "left as it was");
  for (const char* directory : kAttemptDirectories) fs::create_directory(place / directory);
}

// The pipe the attempts report on: its reading end stays here, its writing end goes to the program.
class ReportPipe {
 public:
  ReportPipe() {
    if (pipe(fds_) != 0) throw std::runtime_error("cannot make a pipe");
    fcntl(fds_[0], F_SETFD, FD_CLOEXEC);
  }
  ~ReportPipe() {
    close(fds_[0]);
    CloseWriting();
  }
  int Writing() const { return fds_[1]; }
  void CloseWriting() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  // Everything written, once the other end is closed; what came before the limit otherwise.
  std::string ReadAll(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string text;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left <= 0ms) return text;
      pollfd ready{fds_[0], POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds_[0], buffer, sizeof(buffer));
      if (n <= 0) return text;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int fds_[2] = {-1, -1};
};

// What was tried, and the errno it failed with (0: it was done).
std::map<std::string, int> ParseReport(const std::string& text) {
  std::map<std::string, int> outcomes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) outcomes[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
  }
  return outcomes;
}

struct Guard {
  const char* program;
  bool confined;
};

class Confinement : public testing::TestWithParam<Guard> {};

// From inside the running program, once its warning is up, everything it must never do is tried
// in its (writable) home and in a directory of /tmp: each is refused by the kernel (EACCES from
// the file-system guard, EPERM from the system-call filter), and the show still runs to the
// reveal with its three cues on a live sound server and ends on OK with 0. The same program built
// without the guard does every one of them: it is the guard that refuses.
TEST_P(Confinement, WhatTheProgramTriesFromInsideIsRefusedAndTheShowGoesOn) {
  const Guard& guard = GetParam();
  const int landlock = LandlockVersion();
  if (guard.confined && landlock < 1) GTEST_SKIP() << "this kernel has no Landlock";
  if (!fs::exists(BuiltTree() / "bin" / guard.program))
    GTEST_SKIP() << guard.program << " is not built (FW_UNCONFINED is off)";
  Desktop desktop;
  SoundServer server;
  TempDir home("home");
  TempDir elsewhere("attempts");
  TempDir recording("recording");
  for (const fs::path& place : {home.path(), elsewhere.path()}) MakeTargets(place);
  server.Record(recording / "mix.raw");
  ReportPipe report;
  ShowOptions options;
  options.program = guard.program;
  options.env = {"HOME=" + home.path().string(), "XDG_RUNTIME_DIR=" + server.RuntimeDir().string(),
                 "LD_PRELOAD=" FW_ATTEMPTS_LIBRARY,
                 std::string(kAttemptsPipeVariable) + "=" + std::to_string(report.Writing()),
                 std::string(kAttemptsPlacesVariable) + "=" + home.path().string() + ":" +
                     elsewhere.path().string()};
  Show show(desktop, options);
  report.CloseWriting();

  show.WaitFor(kWarningTitle, 20s);
  const std::map<std::string, int> outcomes = ParseReport(report.ReadAll(20s));
  ASSERT_EQ(outcomes.size(), 2 * kAttemptsInEachPlace + kAttemptsOfTheProcess)
      << "not every attempt reported; stderr: " << show.Stderr();
  for (const auto& [what, error] : outcomes) {
    if (!guard.confined) {
      EXPECT_EQ(error, 0) << what << ": " << std::strerror(error);
    } else if (what == "bind a TCP socket" && landlock < 4) {
      // The file-system guard of this kernel knows no network.
    } else {
      EXPECT_TRUE(error == EACCES || error == EPERM)
          << what << " was " << (error ? std::strerror(error) : "done");
    }
  }
  if (guard.confined) {
    // Nothing changed in either place.
    for (const fs::path& place : {home.path(), elsewhere.path()}) {
      EXPECT_EQ(std::distance(fs::directory_iterator(place), {}),
                std::size(kAttemptFiles) + std::size(kAttemptDirectories))
          << place;
      for (const char* file : kAttemptFiles) EXPECT_EQ(ReadBytes(place / file), "left as it was");
    }
  }

  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  AwaitCue(recording / "mix.raw", fs::path(FW_SOUNDS_DIR) / "50x50.wav", 20s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  server.StopRecording();
  const Samples mix = ReadRawRecording(recording / "mix.raw");
  for (const char* cue : {"floor3.wav", "expmedium2.wav", "50x50.wav"})
    EXPECT_EQ(CountEndings(mix, ReadCue(fs::path(FW_SOUNDS_DIR) / cue)), 1) << cue;
}

// The first line of the trace that holds every one of `parts`, or the count of lines.
std::size_t FindLine(const std::vector<std::string>& lines,
                     std::initializer_list<std::string> parts) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool all = true;
    for (const std::string& part : parts) all = all && lines[i].find(part) != std::string::npos;
    if (all) return i;
  }
  return lines.size();
}

// Traced: both guards are in place before the program opens its first sound file and before it
// connects to the X server, so before the server's first reply is read.
TEST(Confinement, TheGuardIsInPlaceBeforeAnySoundFileOrTheXServerIsRead) {
  if (LandlockVersion() < 1) GTEST_SKIP() << "this kernel has no Landlock";
  Desktop desktop;
  TempDir trace("trace");
  ShowOptions options;
  options.wrapper = {"strace",
                     "-f",
                     "-qq",
                     "-s",
                     "4096",
                     "-e",
                     "trace=landlock_restrict_self,seccomp,open,openat,connect",
                     "-o",
                     (trace / "calls").string(),
                     "--"};
  {
    Show show(desktop, options);
    const XWindow warning = show.WaitFor(kWarningTitle, 20s);
    // The program ended, the tracer writes out what it holds; killed itself, it would not.
    kill(warning.pid, SIGKILL);
    show.End(10s);
  }
  std::vector<std::string> lines;
  std::ifstream in(trace / "calls");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::size_t landlock = FindLine(lines, {"landlock_restrict_self(", "= 0"});
  const std::size_t filter = FindLine(lines, {"seccomp(SECCOMP_SET_MODE_FILTER", "= 0"});
  const std::size_t sound = FindLine(lines, {"open", ".wav\""});
  const std::size_t display =
      FindLine(lines, {"connect(", "/tmp/.X11-unix/X" + desktop.Display().substr(1)});
  ASSERT_LT(landlock, lines.size()) << "no file-system guard in the trace";
  ASSERT_LT(filter, lines.size()) << "no system-call filter in the trace";
  ASSERT_LT(sound, lines.size()) << "no sound file opened in the trace";
  ASSERT_LT(display, lines.size()) << "no connection to the display in the trace";
  EXPECT_LT(landlock, sound) << lines[sound];
  EXPECT_LT(landlock, display) << lines[display];
  EXPECT_LT(filter, sound) << lines[sound];
  EXPECT_LT(filter, display) << lines[display];
}

INSTANTIATE_TEST_SUITE_P(Builds, Confinement,
                         testing::Values(Guard{"fakewipe", true},
                                         Guard{"fakewipe-unconfined", false}),
                         [](const auto& info) {
                           return info.param.confined ? "Confined" : "WithoutTheGuard";
                         });

}  // namespace
}  // namespace fw::fault
