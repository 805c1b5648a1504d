#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/system/Confinement.h"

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

}  // namespace
}  // namespace fw
