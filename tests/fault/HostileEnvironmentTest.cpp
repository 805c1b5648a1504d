#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A display of a number no server has, that accepts connections on its local socket (the
// abstract name, which Xlib tries first) and gives `answer`, if any, to the first, then nothing.
class FakeDisplay {
 public:
  explicit FakeDisplay(std::string answer) : answer_(std::move(answer)) {
    for (int number = 64000; number < 64100 && listener_ < 0; ++number) {
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      path.copy(address.sun_path + 1, sizeof address.sun_path - 2);
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const socklen_t length =
          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
          listen(fd, 4) == 0) {
        listener_ = fd;
        display_ = ":" + std::to_string(number);
      } else {
        close(fd);
      }
    }
    if (listener_ < 0) throw std::runtime_error("no free display number for a fake server");
    if (pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeDisplay() {
    close(stop_[1]);
    thread_.join();
    close(stop_[0]);
    close(listener_);
  }
  FakeDisplay(const FakeDisplay&) = delete;
  FakeDisplay& operator=(const FakeDisplay&) = delete;

  const std::string& Display() const { return display_; }

 private:
  void Serve() {
    int client = -1;
    for (;;) {
      pollfd fds[2] = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[0].revents) break;
      if (!(fds[1].revents & POLLIN) || client >= 0) continue;
      client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0 && !answer_.empty()) (void)!write(client, answer_.data(), answer_.size());
    }
    if (client >= 0) close(client);
  }

  std::string answer_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::string display_;
  std::thread thread_;
};

// What a case hands the program; `keep` lives as long as the run. A run on the desktop's own
// display with no wrapper of the case's is traced: it writes nothing either.
struct Setting {
  std::vector<std::string> env;
  std::vector<std::string> wrapper;
  std::shared_ptr<void> keep;
  bool traced = true;
};

struct Hostile {
  const char* name;
  // Sets the case up in a directory of its own, for a desktop on `display`.
  Setting (*make)(const fs::path& dir, const std::string& display);
  bool runs;            // the show comes up; otherwise the program ends with status 1
  const char* message;  // part of what it says (on stderr, or on the terminal)
  Desktop::Manager manager = Desktop::Manager::Openbox;
};

void Fifo(const fs::path& path) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path.string());
}

Setting AuthorityFifo(const fs::path& dir, const std::string&) {
  Fifo(dir / "authority");
  return {{"XAUTHORITY=" + (dir / "authority").string()}, {}, {}};
}

Setting AuthorityZero(const fs::path&, const std::string&) {
  return {{"XAUTHORITY=/dev/zero"}, {}, {}};
}

Setting AuthorityHuge(const fs::path& dir, const std::string&) {
  std::ofstream(dir / "authority").close();
  fs::resize_file(dir / "authority", std::uintmax_t{2} << 30);  // sparse: nothing is written
  return {{"XAUTHORITY=" + (dir / "authority").string()}, {}, {}};
}

// A locale database of the system's two indexes, with `trap` put in place of one of its files.
Setting LocaleDatabase(const fs::path& dir, const char* trap, bool fifo) {
  const fs::path locale = dir / "locale";
  fs::create_directories(locale / "C");
  for (const char* index : {"locale.alias", "locale.dir"})
    fs::copy_file(fs::path("/usr/share/X11/locale") / index, locale / index);
  fs::remove(locale / trap);
  if (fifo)
    Fifo(locale / trap);
  else
    fs::create_symlink("/dev/zero", locale / trap);
  return {{"XLOCALEDIR=" + locale.string(), "LANG=C"}, {}, {}};
}

Setting LocaleAliasFifo(const fs::path& dir, const std::string&) {
  return LocaleDatabase(dir, "locale.alias", true);
}
Setting LocaleDirFifo(const fs::path& dir, const std::string&) {
  return LocaleDatabase(dir, "locale.dir", true);
}
Setting LocaleTableZero(const fs::path& dir, const std::string&) {
  return LocaleDatabase(dir, "C/XLC_LOCALE", false);
}

// ALSA's configuration with a FIFO or a device where ALSA would read: through the home, the list
// of files ALSA_CONFIG_PATH names, or the directory ALSA_CONFIG_DIR names.
Setting AlsaHomeFifo(const fs::path& dir, const std::string&) {
  fs::create_directories(dir / "home");
  Fifo(dir / "home" / ".asoundrc");
  return {{"HOME=" + (dir / "home").string()}, {}, {}};
}
// ALSA splits the list at spaces too, and the test's directory has one: the files are in the
// home, which ALSA puts in place of "~" after the split.
Setting AlsaConfigPathFifo(const fs::path& dir, const std::string&) {
  fs::create_directories(dir / "home");
  std::ofstream(dir / "home" / "first.conf").close();
  Fifo(dir / "home" / "second.conf");
  return {
      {"HOME=" + (dir / "home").string(), "ALSA_CONFIG_PATH=~/first.conf:~/second.conf"}, {}, {}};
}
Setting AlsaConfigDirDevZero(const fs::path& dir, const std::string&) {
  fs::create_directories(dir / "alsa" / "pcm");
  fs::create_symlink("/dev/zero", dir / "alsa" / "pcm" / "default.conf");
  return {{"ALSA_CONFIG_DIR=" + (dir / "alsa").string()}, {}, {}};
}

Setting SilentServer(const fs::path&, const std::string&) {
  auto server = std::make_shared<FakeDisplay>("");
  return {{"DISPLAY=" + server->Display()}, {}, server, false};
}

// The start of a set-up reply that promises 16 KiB more, which never come.
Setting GarbageServer(const fs::path&, const std::string&) {
  auto server = std::make_shared<FakeDisplay>(std::string("\x01\x00\x0b\x00\x00\x00\x00\x10", 8));
  return {{"DISPLAY=" + server->Display()}, {}, server, false};
}

Setting NoSuchScreen(const fs::path&, const std::string& display) {
  return {{"DISPLAY=" + display + ".5"}, {}, {}};
}

Setting EndingSignalsIgnored(const fs::path&, const std::string&) {
  return {{}, {"sh", "-c", "trap '' TERM INT HUP && exec \"$0\""}, {}, false};
}

Setting EndingSignalsBlocked(const fs::path&, const std::string&) {
  return {{},
          {"perl", "-MPOSIX", "-e",
           // The block form: a one-word list would go through the shell, which splits a
           // path with a space.
           "sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM, SIGINT, SIGHUP)); "
           "exec { $ARGV[0] } @ARGV or die \"exec $ARGV[0]: $!\\n\""},
          {},
          false};
}

// A background job of a job-control shell on a terminal (script's) set to stop such jobs when
// they write; no display, so all it has to say is its message.
Setting BackgroundOnStoppingTerminal(const fs::path& dir, const std::string&) {
  const fs::path job = dir / "job.sh";
  std::ofstream(job) << "stty tostop || exit 99\nset -m\n\"$1\" &\nwait $!\n";
  return {{"DISPLAY"},
          {"sh", "-c", "exec script -qec \"sh '" + job.string() + "' '$0'\" /dev/null"},
          {},
          false};
}

// RandR's only monitor lies beyond the screen's corner: the screen's own is switched off (which
// leaves the screen as it is), and one is set by hand far outside it.
Setting OnlyMonitorOffTheScreen(const fs::path&, const std::string& display) {
  const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "DISPLAY=" + display};
  const ExitStatus set = RunTool(
      Launch({"xrandr", "--setmonitor", "far", "800/200x600/150+3000+2000", "none"}, env), 10s);
  if (!set.Ok()) throw std::runtime_error("xrandr --setmonitor: " + set.Describe());
  RunTool(Launch({"xrandr", "--output", "screen", "--off"}, env), 10s);
  return {};
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HostileEnvironment : public ::testing::TestWithParam<Hostile> {};

// Whatever the environment names, the program either shows the warning where it can be seen (and
// ends when told to, whatever its parent did with the signals) or ends with its message and
// status 1, in time.
TEST_P(HostileEnvironment, ShowsTheWarningOrEndsWithItsMessage) {
  const Hostile& hostile = GetParam();
  Desktop desktop(hostile.manager);
  TempDir dir("hostile");
  Setting setting = hostile.make(dir.path(), desktop.Display());
  TempDir trace("trace");
  ShowOptions options;
  options.env = setting.env;
  options.wrapper = setting.traced ? TraceCommand(trace / "calls") : setting.wrapper;
  Show show(desktop, options);
  ExitStatus status;
  if (hostile.runs) {
    const XWindow warning = show.WaitFor(kWarningTitle, 20s);
    // On the 1024 x 768 screen, where it can be seen.
    EXPECT_TRUE(warning.client.left >= 0 && warning.client.top >= 0 &&
                warning.client.left + warning.client.width <= 1024 &&
                warning.client.top + warning.client.height <= 768)
        << ToString(warning.client);
    // To the program itself, not to its tracer.
    kill(warning.pid, SIGTERM);
    status = show.End(10s);
    EXPECT_TRUE(!status.exited && status.signal == SIGTERM) << status.Describe();
  } else {
    status = show.End(20s);
    EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
  }
  const std::string said = show.Stderr() + Read(show.Dir() / "stdout");
  EXPECT_NE(said.find(hostile.message), std::string::npos) << said;
  if (setting.traced) {
    EXPECT_EQ(Listing(show.ForbiddenCalls(trace / "calls")), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HostileEnvironment,
    ::testing::Values(
        Hostile{"AuthorityFifo", AuthorityFifo, true, "fakewipe: the X authority \""},
        Hostile{"AuthorityDevZero", AuthorityZero, true, "\"/dev/zero\" is a device"},
        Hostile{"AuthoritySparseTwoGigabytes", AuthorityHuge, true, "is 2147483648 bytes long"},
        Hostile{"LocaleAliasFifo", LocaleAliasFifo, true, "locale.alias\" is a FIFO"},
        Hostile{"LocaleDirFifo", LocaleDirFifo, true, "locale.dir\" is a FIFO"},
        Hostile{"LocaleTableDevZero", LocaleTableZero, true, "XLC_LOCALE\" is a device"},
        Hostile{"AlsaHomeConfigFifo", AlsaHomeFifo, true,
                ".asoundrc\" is a FIFO; the sound goes without ALSA"},
        Hostile{"AlsaConfigPathFifo", AlsaConfigPathFifo, true,
                "second.conf\" is a FIFO; the sound goes without ALSA"},
        Hostile{"AlsaConfigDirDevZero", AlsaConfigDirDevZero, true,
                "default.conf\" is a device; the sound goes without ALSA"},
        Hostile{"ServerThatNeverAnswers", SilentServer, false,
                "fakewipe: the program did not start: still connecting to the X display"},
        Hostile{"ServerThatAnswersGarbage", GarbageServer, false, "fakewipe: "},
        // Without a window manager, which would keep windows on its monitors its own way.
        Hostile{"OnlyMonitorOffTheScreen", OnlyMonitorOffTheScreen, true, "",
                Desktop::Manager::None},
        Hostile{"NoSuchScreen", NoSuchScreen, false, "\" has no screen 5 (it has 1 screen)"},
        Hostile{"EndingSignalsIgnored", EndingSignalsIgnored, true, ""},
        Hostile{"EndingSignalsBlocked", EndingSignalsBlocked, true, ""},
        Hostile{"BackgroundOnStoppingTerminal", BackgroundOnStoppingTerminal, false,
                "fakewipe: Cannot show a window: no X display (DISPLAY is not set)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
