/*
 * Starts children in process groups of their own, with /dev/null as input and files as output, and
 * collects how they ended. The constructor opens the files and builds the argument arrays before
 * the fork, so the child only has to rewire its descriptors and exec. Poll reaps the child and
 * keeps the status, because waitpid hands it out only once; WaitFor and RunTool build on that.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

namespace fw::fault {

std::string ExitStatus::Describe() const {
  if (exited) return "exit status " + std::to_string(code);
  return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")" +
         (core ? ", core dumped" : "");
}

namespace {

// The pointers borrow from `strings`, which must outlive them unchanged; exec needs the null at
// the end.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void BecomeChild(char** argv, char** env, int out, int err) {
  setpgid(0, 0);
  int null = open("/dev/null", O_RDONLY);
  // dup2 leaves close-on-exec off on the copies, so 0, 1 and 2 survive the exec while the
  // O_CLOEXEC originals close.
  dup2(null, 0);
  dup2(out, 1);
  dup2(err, 2);
  execvpe(argv[0], argv, env);
  // The fork has succeeded by now, so a failed exec shows only as exit status 127.
  _exit(127);
}

}  // namespace

Process::Process(const Launch& launch) {
  if (launch.argv.empty()) throw std::invalid_argument("nothing to run");
  int out = open(launch.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err = open(launch.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || err < 0) throw std::runtime_error("cannot open the output files of a child");
  std::vector<char*> argv = Pointers(launch.argv);
  std::vector<char*> env = Pointers(launch.env);
  pid_ = fork();
  if (pid_ == 0) BecomeChild(argv.data(), env.data(), out, err);
  close(out);
  close(err);
  if (pid_ < 0) throw std::runtime_error("cannot start " + launch.argv[0]);
  // Also here, so that a signal to the group right after the fork reaches the child.
  setpgid(pid_, pid_);
}

Process::~Process() {
  if (pid_ <= 0) return;
  // Sent even when the child has been reaped, since its descendants may still run in the group.
  kill(-pid_, SIGKILL);
  if (!status_) waitpid(pid_, nullptr, 0);
}

std::optional<ExitStatus> Process::Poll() {
  if (status_) return status_;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return std::nullopt;
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  status.code = status.exited ? WEXITSTATUS(raw) : 0;
  status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  status.core = WIFSIGNALED(raw) && WCOREDUMP(raw);
  status_ = status;
  return status_;
}

std::optional<ExitStatus> Process::WaitFor(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (auto status = Poll()) return status;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Process::Signal(int signal) const { kill(pid_, signal); }

ExitStatus RunTool(const Launch& launch, std::chrono::milliseconds limit) {
  Process tool(launch);
  // On a timeout the throw destroys `tool`, which kills it.
  if (auto status = tool.WaitFor(limit)) return *status;
  throw std::runtime_error(launch.argv[0] + " did not finish in time");
}

}  // namespace fw::fault
