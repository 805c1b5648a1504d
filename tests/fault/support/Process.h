#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fw::fault {

// How a child ended.
struct ExitStatus {
  bool exited = false;  // by exit(); otherwise by `signal`
  int code = 0;
  int signal = 0;
  bool core = false;

  bool Ok() const { return exited && code == 0; }
  std::string Describe() const;
};

struct Launch {
  Launch(std::vector<std::string> argv, std::vector<std::string> env)
      : argv(std::move(argv)), env(std::move(env)) {}

  std::vector<std::string> argv;  // argv[0] is looked up in PATH when it has no slash
  std::vector<std::string> env;   // the whole environment, NAME=value
  std::filesystem::path out = "/dev/null";
  std::filesystem::path err = "/dev/null";
};

// A child process in its own process group. Whatever of the group is still running when the
// object goes is killed, so a failed test leaves nothing behind (strace's tracees included).
class Process {
 public:
  explicit Process(const Launch& launch);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  // The status once it has ended, without waiting.
  std::optional<ExitStatus> Poll();
  // Waits up to `limit` for it to end.
  std::optional<ExitStatus> WaitFor(std::chrono::milliseconds limit);
  void Signal(int signal) const;

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

// Runs a helper to its end (killed after `limit`) and returns its status.
ExitStatus RunTool(const Launch& launch, std::chrono::milliseconds limit);

}  // namespace fw::fault
