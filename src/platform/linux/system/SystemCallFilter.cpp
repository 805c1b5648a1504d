#include "platform/linux/system/SystemCallFilter.h"

#include <seccomp.h>

#include <cerrno>
#include <memory>

namespace fw {

namespace {

// By name, so that a call this machine's kernel or libseccomp does not know is left out.
constexpr const char* kRefused[] = {"execve",
                                    "execveat",
// AddressSanitizer's leak check stops the threads with ptrace at exit.
#ifndef __SANITIZE_ADDRESS__
                                    "ptrace",
#endif
                                    "process_vm_readv",
                                    "process_vm_writev",
                                    "process_madvise",
                                    "pidfd_getfd",
                                    "perf_event_open",
                                    "listen",
                                    "mount",
                                    "umount2",
                                    "mount_setattr",
                                    "move_mount",
                                    "open_tree",
                                    "fsopen",
                                    "fsconfig",
                                    "fsmount",
                                    "fspick",
                                    "pivot_root",
                                    "chroot",
                                    "swapon",
                                    "swapoff",
                                    "quotactl",
                                    "acct",
                                    "kexec_load",
                                    "kexec_file_load",
                                    "init_module",
                                    "finit_module",
                                    "delete_module",
                                    "reboot",
                                    "iopl",
                                    "ioperm",
                                    "settimeofday",
                                    "clock_settime",
                                    "clock_adjtime",
                                    "adjtimex",
                                    "sethostname",
                                    "setdomainname",
                                    "setuid",
                                    "setgid",
                                    "setreuid",
                                    "setregid",
                                    "setresuid",
                                    "setresgid",
                                    "setfsuid",
                                    "setfsgid",
                                    "setgroups",
                                    "capset"};

struct FilterRelease {
  void operator()(void* filter) const { seccomp_release(filter); }
};

}  // namespace

bool RefuseSystemCalls() {
  const std::unique_ptr<void, FilterRelease> filter(seccomp_init(SCMP_ACT_ALLOW));
  if (!filter) return false;
  // A binary tree of the calls: the filter is made in less than half the time of a list.
  seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_OPTIMIZE, 2);
  for (const char* name : kRefused) {
    const int call = seccomp_syscall_resolve_name(name);
    if (call == __NR_SCMP_ERROR) continue;
    if (seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), call, 0) != 0) return false;
  }
  return seccomp_load(filter.get()) == 0;
}

}  // namespace fw
