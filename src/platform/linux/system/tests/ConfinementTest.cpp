#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/openat2.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/system/Confinement.h"
#include "platform/linux/system/SystemCallFilter.h"

namespace fw {
namespace {

int LandlockVersion() {
  return static_cast<int>(syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U));
}

void Expect(bool held, const char* what, std::string& failures) {
  if (!held) failures += std::string(what) + " (" + std::strerror(errno) + "); ";
}

// Run in a child of the test: confines itself on the real kernel, then tries what it gave up.
[[noreturn]] void ConfinedChild(const std::string& dir) {
  ConfineProcess();
  std::string failures;
  errno = 0;
  Expect(open((dir + "/made").c_str(), O_WRONLY | O_CREAT, 0600) < 0 && errno == EACCES,
         "a file made", failures);
  Expect(mkdir((dir + "/made-dir").c_str(), 0700) < 0 && errno == EACCES, "a directory made",
         failures);
  pid_t child = 0;
  const char* argv[] = {"/bin/true", nullptr};
  const int spawned =
      posix_spawn(&child, argv[0], nullptr, nullptr, const_cast<char**>(argv), nullptr);
  if (spawned == 0) waitpid(child, nullptr, 0);
  errno = spawned;
  Expect(spawned == EPERM, "/bin/true started", failures);
  const int tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Expect(listen(tcp, 1) < 0 && errno == EPERM, "a TCP socket listening", failures);
  // What the show needs stays: reading.
  errno = 0;
  Expect(open("/etc/passwd", O_RDONLY | O_CLOEXEC) >= 0, "reading refused", failures);
  std::fputs(failures.c_str(), stderr);
  std::_Exit(failures.empty() ? 0 : 1);
}

TEST(Confinement, TheKernelRefusesWritesAndStartsButLetsTheProgramRead) {
  if (LandlockVersion() < 1) GTEST_SKIP() << "this kernel has no Landlock";
  char dir[] = "/tmp/fw confinement XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  EXPECT_EXIT(ConfinedChild(dir), testing::ExitedWithCode(0), "^$");
  rmdir(dir);
}

// The filter alone, as on a kernel whose file-system guard is older than truncating: a file is
// emptied neither by name nor by an open, the terminal takes no typing, and what the show needs
// (an open for reading, a memory file sized for sound) stays.
[[noreturn]] void FilteredChild(const std::string& file) {
  std::string failures;
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || !RefuseSystemCalls()) {
    std::fputs("no filter", stderr);
    std::_Exit(1);
  }
  errno = 0;
  Expect(truncate(file.c_str(), 0) < 0 && errno == EPERM, "truncated by name", failures);
  Expect(open(file.c_str(), O_RDONLY | O_TRUNC | O_CLOEXEC) < 0 && errno == EPERM,
         "emptied by an open", failures);
  open_how how{};
  how.flags = O_RDONLY | O_TRUNC | O_CLOEXEC;
  Expect(syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof(how)) < 0 && errno == ENOSYS,
         "emptied by openat2", failures);
  struct stat status {};
  Expect(stat(file.c_str(), &status) == 0 && status.st_size == 5, "the file changed", failures);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  const char key = 'x';
  if (terminal >= 0) {
    Expect(ioctl(terminal, TIOCSTI, &key) < 0 && errno == EPERM, "typed into a terminal", failures);
    // The kernel reads a command's low 32 bits only.
    const unsigned long disguised = (1UL << 32) | TIOCSTI;
    Expect(ioctl(terminal, disguised, &key) < 0 && errno == EPERM,
           "typed into a terminal, disguised", failures);
  }
  errno = 0;
  Expect(open(file.c_str(), O_RDONLY | O_CLOEXEC) >= 0, "reading refused", failures);
  const int memory = memfd_create("sound", MFD_CLOEXEC);
  Expect(memory >= 0 && ftruncate(memory, 4096) == 0, "a memory file not sized", failures);
  std::fputs(failures.c_str(), stderr);
  std::_Exit(failures.empty() ? 0 : 1);
}

TEST(Confinement, TheFilterAloneRefusesEmptyingFilesAndTypingIntoTheTerminal) {
  char dir[] = "/tmp/fw filter XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/kept";
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(write(fd, "kept\n", 5), 5);
  close(fd);
  EXPECT_EXIT(FilteredChild(file), testing::ExitedWithCode(0), "^$");
  unlink(file.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace fw
