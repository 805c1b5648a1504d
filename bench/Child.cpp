/*
 * Starts a program with fork and exec, measures it through /proc while it lives, and ends it. The
 * pid kept by the constructor drives the rest: Snapshot and Threads read that process's files
 * afresh on each call, and Running looks at its state without reaping it. Stop reaps it and sets
 * pid_ to -1, so memory and thread figures must be taken before Stop.
 */
#include "Child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench {

Child::Child(const std::vector<std::string>& argv, const std::string& log) : name_(argv.at(0)) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int input[2];
  // Both ends close on exec, so no other child keeps a copy of the write end, which would hold
  // this program's input open after Stop closes it. The copy dup2 puts on standard input lacks the
  // flag and survives the exec.
  if (pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for " + name_);
  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot fork for " + name_);
  if (pid_ == 0) {
    int out = open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(out);
    }
    dup2(input[0], STDIN_FILENO);
    execvp(args[0], args.data());
    // Reached only if exec fails; _exit skips the exit handlers and stdio buffers that fork copied
    // from the parent.
    _exit(127);
  }
  close(input[0]);
  input_ = input[1];
}

Child::~Child() {
  if (pid_ > 0) Stop();
}

bool Child::Running() {
  if (pid_ <= 0) return false;
  siginfo_t info{};
  // WNOWAIT: leave a dead child to Stop, which collects its CPU time.
  return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

namespace {

// Adds each mapping's resident size to the part of `status` its file belongs to.
void AddMappings(pid_t pid, ProcessStatus& status) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ignored;
  const std::string exe = std::filesystem::read_symlink(proc + "/exe", ignored).string();
  std::ifstream file(proc + "/smaps");
  std::string line;
  // A mapping's header line precedes its fields, so part keeps the category chosen last until the
  // Rss line is added to it. A header such as 7f00-7f10 has a dash and no final colon, which tells
  // it from a field name.
  long* part = &status.anonymousKib;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Rss:") {
      long kib = 0;
      fields >> kib;
      *part += kib;
    } else if (first.find('-') != std::string::npos && first.back() != ':') {
      std::string perms, offset, device, inode, path;
      fields >> perms >> offset >> device >> inode;
      std::getline(fields >> std::ws, path);
      if (path.empty() || path.front() == '[')
        part = &status.anonymousKib;
      else if (path.starts_with("/SYSV") || path.starts_with("/dev/shm") ||
               path.starts_with("/memfd:"))
        part = &status.sharedKib;
      else if (path.find("/fonts/") != std::string::npos)
        part = &status.fontsKib;
      else if (path.find(".so") != std::string::npos || path == exe)
        part = &status.librariesKib;
      else
        part = &status.otherKib;
    }
  }
}

// Each live thread's time on the CPU (the first field of its schedstat), the first one apart.
ThreadTimes TaskTimes(pid_t pid) {
  ThreadTimes times;
  std::error_code ignored;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
    std::ifstream file(task.path() / "schedstat");
    long long ns = 0;
    // A thread may end between the listing and this read; it is then left out.
    if (!(file >> ns)) continue;
    (task.path().filename() == std::to_string(pid) ? times.main : times.others) +=
        std::chrono::nanoseconds(ns);
  }
  return times;
}

}  // namespace

std::chrono::nanoseconds ProcessCpu(pid_t pid) {
  const ThreadTimes times = TaskTimes(pid);
  return times.main + times.others;
}

ProcessStatus Child::Snapshot() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  ProcessStatus status;
  std::string key;
  while (file >> key) {
    if (key == "VmHWM:") file >> status.peakRssKib;
    if (key == "Threads:") file >> status.threads;
    file.ignore(1 << 20, '\n');
  }
  // threads stays 0 when the status file could not be read.
  if (status.threads == 0) throw std::runtime_error(name_ + " is no longer running");
  AddMappings(pid_, status);
  return status;
}

ThreadTimes Child::Threads() const { return TaskTimes(pid_); }

std::chrono::microseconds Child::Stop() {
  if (pid_ <= 0) return {};
  kill(pid_, SIGTERM);
  rusage usage{};
  int status = 0;
  pid_t done = 0;
  // 200 polls 10 ms apart give the program about two seconds to act on SIGTERM.
  for (int i = 0; i < 200 && (done = wait4(pid_, &status, WNOHANG, &usage)) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &usage);
  }
  // Once reaped, the pid may be given to another process; -1 keeps a second Stop or the destructor
  // from signalling it.
  pid_ = -1;
  close(input_);
  auto micros = [](const timeval& t) { return t.tv_sec * 1'000'000L + t.tv_usec; };
  return std::chrono::microseconds(micros(usage.ru_utime) + micros(usage.ru_stime));
}

}  // namespace bench
