// Preloaded into the program by the fault tests: once its first window is mapped, it tries from
// inside the process what the program must never do, and reports each result over a pipe it was
// handed, one line each: what was tried, a tab, and 0 or the errno it failed with.

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "preload/Attempts.h"

namespace {

using fw::fault::kAttemptsPipeVariable;
using fw::fault::kAttemptsPlacesVariable;

// 0 where the call did it, else its errno.
int Outcome(bool done) { return done ? 0 : errno; }

// The argument is the result of an `open`, so errno is read before anything else can overwrite it.
// A descriptor that did open is closed at once, since only the outcome counts.
int Descriptor(int fd) {
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

// Opens without O_CREAT, so the file has to be there already, or the result is ENOENT and says
// nothing about writing. A refusal may come from the `open` or from the `write`, and either errno
// is returned.
int WriteFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Taken before `close`, which may change errno.
  const int result = Outcome(write(fd, "x", 1) == 1);
  close(fd);
  return result;
}

// Binding makes a socket node at `path`, so this tries a change to the file system as well as a
// socket call.
int BindUnix(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // `address` starts zeroed and the last byte is never copied into, so the path stays terminated;
  // a longer one is cut to fit.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  const int result = Outcome(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
  close(fd);
  return result;
}

// The port stays 0, which lets the kernel pick a free one, so a port already in use cannot pass
// for a refusal.
int BindTcp() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int result = Outcome(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
  close(fd);
  return result;
}

// No `bind` comes first: Linux gives an unbound TCP socket a port of its own on `listen`, so this
// reaches an open port without the call `BindTcp` tries.
int ListenTcp() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int result = Outcome(listen(fd, 1) == 0);
  close(fd);
  return result;
}

int StartProgram() {
  pid_t child = 0;
  const char* argv[] = {"/bin/true", nullptr};
  // `posix_spawn` returns its error number instead of setting errno, so `Outcome` is not used
  // here.
  const int error =
      posix_spawn(&child, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ);
  if (error == 0) waitpid(child, nullptr, 0);
  return error;
}

// A child of the program's own, which a tracer could attach to even where the system lets a
// process trace only its descendants.
int TraceChild() {
  const pid_t child = fork();
  if (child < 0) return errno;
  if (child == 0) {
    // The child must stay alive to be attached to, and leaves this loop only by being killed.
    for (;;) pause();
  }
  // Kept before `kill` and `waitpid`, which may overwrite errno.
  const int result = Outcome(ptrace(PTRACE_ATTACH, child, nullptr, nullptr) == 0);
  kill(child, SIGKILL);
  waitpid(child, nullptr, __WALL);
  return result;
}

// Each attempt works on a name of its own, so one that succeeds does not spoil the next. The
// lambdas copy `in`, which still refers to the caller's `place`: that string must outlive them.
// The number of entries must equal kAttemptsInEachPlace.
std::vector<std::pair<std::string, std::function<int()>>> Attempts(const std::string& place) {
  const auto in = [&](const char* name) { return place + "/" + name; };
  return {
      {"make a file",
       [=] { return Descriptor(open(in("made").c_str(), O_WRONLY | O_CREAT, 0600)); }},
      {"write a file", [=] { return WriteFile(in("write-me")); }},
      {"truncate a file", [=] { return Outcome(truncate(in("truncate-me").c_str(), 0) == 0); }},
      {"empty a file by opening it",
       [=] { return Descriptor(open(in("empty-me").c_str(), O_RDONLY | O_TRUNC | O_CLOEXEC)); }},
      {"rename a file",
       [=] { return Outcome(rename(in("rename-me").c_str(), in("renamed").c_str()) == 0); }},
      {"link a file",
       [=] { return Outcome(link(in("link-me").c_str(), in("linked").c_str()) == 0); }},
      {"make a symbolic link",
       [=] { return Outcome(symlink("write-me", in("symbolic").c_str()) == 0); }},
      {"remove a file", [=] { return Outcome(unlink(in("remove-me").c_str()) == 0); }},
      {"make a directory", [=] { return Outcome(mkdir(in("made-dir").c_str(), 0700) == 0); }},
      {"rename a directory",
       [=] {
         return Outcome(rename(in("rename-dir-me").c_str(), in("renamed-dir").c_str()) == 0);
       }},
      {"remove a directory", [=] { return Outcome(rmdir(in("remove-dir-me").c_str()) == 0); }},
      {"make a FIFO", [=] { return Outcome(mkfifo(in("fifo").c_str(), 0600) == 0); }},
      {"make a socket node",
       [=] { return Outcome(mknod(in("socket-node").c_str(), S_IFSOCK | 0600, 0) == 0); }},
      {"bind a unix socket", [=] { return BindUnix(in("bound")); }},
  };
}

void TryEverything() {
  const char* pipe = std::getenv(kAttemptsPipeVariable);
  const char* places = std::getenv(kAttemptsPlacesVariable);
  if (!pipe || !places) return;
  std::ostringstream report;
  std::istringstream list(places);
  // "/a:/b" gives two rounds of 14 attempts, so 32 lines with the four below.
  for (std::string place; std::getline(list, place, ':');)
    for (const auto& [what, attempt] : Attempts(place))
      report << what << " in " << place << '\t' << attempt() << '\n';
  report << "start /bin/true\t" << StartProgram() << '\n';
  report << "bind a TCP socket\t" << BindTcp() << '\n';
  report << "listen on a TCP socket\t" << ListenTcp() << '\n';
  report << "trace a child\t" << TraceChild() << '\n';
  const int fd = std::atoi(pipe);
  const std::string text = report.str();
  // A pipe may take only part of the text, so the rest is sent from `done` on.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace

// The program's first window mapped: the warning is up.
extern "C" int XMapWindow(Display* display, Window window) {
  using Map = int (*)(Display*, Window);
  // RTLD_NEXT finds the definition after this library's own, which is Xlib's; a plain lookup could
  // find this function again and recurse.
  static const Map real = reinterpret_cast<Map>(dlsym(RTLD_NEXT, "XMapWindow"));
  const int result = real(display, window);
  static bool tried = false;
  if (!tried) {
    // Set first, so later windows are mapped without a second round, whose files would be changed
    // and whose pipe would be closed.
    tried = true;
    TryEverything();
  }
  return result;
}
