#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Recording.h"
#include "support/Show.h"
#include "support/SoundServer.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Cookie {
  const char* name;
  // Sets the trap up in the show's directory (its home is `dir/home`); returns the environment
  // the program gets beside its sound server's.
  std::vector<std::string> (*make)(const fs::path& dir);
  // What the trap must still be after the show.
  bool (*untouched)(const fs::path& dir);
  bool plays;                             // whether the cues still reach the server
  std::vector<std::string> wrapper = {};  // put before the tracer
  const char* neverCreated = nullptr;     // a path no traced call may open to create
};

class PulseCookie : public ::testing::TestWithParam<Cookie> {};

// Every place the trace names `path` in.
std::vector<std::string> Mentions(const fs::path& trace, const std::string& path) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(trace.parent_path())) {
    if (!entry.path().filename().string().starts_with(trace.filename().string() + ".")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (line.find(path) != std::string::npos) found.push_back(line);
  }
  return found;
}

// Cookie and configuration settings that libpulse, left to itself, writes a cookie for, or blocks
// on: the whole show on a live server, traced, writes nothing, and ends after OK, whatever they
// are.
TEST_P(PulseCookie, NoCookieIsWrittenOrWaitedFor) {
  const Cookie& cookie = GetParam();
  Desktop desktop;
  SoundServer server;
  TempDir trace("trace");
  server.Record(trace / "mix.raw");
  ShowOptions options;
  options.wrapper = cookie.wrapper;
  const std::vector<std::string> tracer = TraceCommand(trace / "calls");
  options.wrapper.insert(options.wrapper.end(), tracer.begin(), tracer.end());
  TempDir dir("cookie");
  fs::create_directory(dir / "home");
  options.env = cookie.make(dir.path());
  options.env.push_back("XDG_RUNTIME_DIR=" + server.RuntimeDir().string());
  options.env.push_back("HOME=" + (dir / "home").string());
  Show show(desktop, options);
  show.WaitFor(kWarningTitle, 20s);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  if (cookie.plays) AwaitCue(trace / "mix.raw", fs::path(FW_SOUNDS_DIR) / "50x50.wav", 20s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  server.StopRecording();

  EXPECT_EQ(Listing(show.ForbiddenCalls(trace / "calls")), "");
  EXPECT_TRUE(cookie.untouched(dir.path()));
  EXPECT_EQ(Listing(Mentions(trace / "calls", (dir / "trap").string())), "")
      << "the trap was opened";
  if (cookie.neverCreated) {
    std::vector<std::string> creates = Mentions(trace / "calls", cookie.neverCreated);
    std::erase_if(creates,
                  [](const std::string& c) { return c.find("O_CREAT") == std::string::npos; });
    EXPECT_EQ(Listing(creates), "");
  }
  if (cookie.plays) {
    const Samples mix = ReadRawRecording(trace / "mix.raw");
    for (const char* cue : {"floor3.wav", "expmedium2.wav", "50x50.wav"})
      EXPECT_EQ(CountEndings(mix, ReadCue(fs::path(FW_SOUNDS_DIR) / cue)), 1) << cue;
  }
}

std::vector<std::string> NamedMissing(const fs::path& dir) {
  return {"PULSE_COOKIE=" + (dir / "trap").string()};
}
bool StillMissing(const fs::path& dir) { return !fs::exists(dir / "trap"); }

std::vector<std::string> NamedPipe(const fs::path& dir) {
  mkfifo((dir / "trap").c_str(), 0600);
  return {"PULSE_COOKIE=" + (dir / "trap").string()};
}
bool StillPipe(const fs::path& dir) { return fs::is_fifo(dir / "trap"); }

std::vector<std::string> EmptyDefault(const fs::path& dir) {
  fs::create_directories(dir / "home" / ".config" / "pulse");
  WriteBytes(dir / "home" / ".config" / "pulse" / "cookie", "");
  return {};
}
bool StillEmpty(const fs::path& dir) {
  return fs::file_size(dir / "home" / ".config" / "pulse" / "cookie") == 0;
}

// libpulse reads its client configuration before it connects.
std::vector<std::string> NamedConfigPipe(const fs::path& dir) {
  mkfifo((dir / "trap").c_str(), 0600);
  return {"PULSE_CLIENTCONFIG=" + (dir / "trap").string()};
}

std::vector<std::string> DefaultConfigPipe(const fs::path& dir) {
  fs::create_directories(dir / "home" / ".config" / "pulse");
  mkfifo((dir / "home" / ".config" / "pulse" / "client.conf").c_str(), 0600);
  return {};
}
bool StillDefaultConfigPipe(const fs::path& dir) {
  return fs::is_fifo(dir / "home" / ".config" / "pulse" / "client.conf");
}

std::vector<std::string> Nothing(const fs::path&) { return {}; }
bool HomeEmpty(const fs::path& dir) { return fs::is_empty(dir / "home"); }

std::vector<std::string> Limit(const char* limit) { return {"prlimit", limit, "--"}; }

// A /dev of its own, in a mount namespace of its own, with only a null device, fd and shm.
const std::vector<std::string> kBareDev = {
    "unshare",
    "-m",
    "--",
    "sh",
    "-c",
    "mount -t tmpfs none /dev && mknod -m 666 /dev/null c 1 3 && ln -s /proc/self/fd /dev/fd && "
    "mkdir /dev/shm && exec \"$@\"",
    "sh"};

INSTANTIATE_TEST_SUITE_P(
    Settings, PulseCookie,
    ::testing::Values(
        Cookie{"NamedFileMissing", NamedMissing, StillMissing, false},
        Cookie{"NamedPipe", NamedPipe, StillPipe, false},
        Cookie{"EmptyDefaultCookie", EmptyDefault, StillEmpty, true},
        Cookie{"NamedClientConfigPipe", NamedConfigPipe, StillPipe, true},
        Cookie{"DefaultClientConfigPipe", DefaultConfigPipe, StillDefaultConfigPipe, true},
        // Descriptors run out about when the cookie is read.
        Cookie{"FourteenDescriptors", Nothing, HomeEmpty, false, Limit("--nofile=14")},
        Cookie{"FifteenDescriptors", Nothing, HomeEmpty, false, Limit("--nofile=15")},
        Cookie{"SixteenDescriptors", Nothing, HomeEmpty, false, Limit("--nofile=16")},
        Cookie{"DevWithoutUrandom", Nothing, HomeEmpty, true, kBareDev, "/dev/urandom"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
