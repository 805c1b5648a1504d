#include "platform/linux/system/SystemCallRules.h"

#include <fcntl.h>
#include <seccomp.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdint>

namespace fw {

namespace {

// By name, so that a call this machine's kernel or libseccomp does not know is left out.
constexpr const char* kRefused[] = {
    // Starting a program; reaching into another process.
    "execve", "execveat", "process_vm_readv", "process_vm_writev", "process_madvise", "pidfd_getfd",
    "perf_event_open",
    // Waiting for connections from anywhere.
    "listen",
    // Truncating by name (ftruncate stays: libpulse sizes its memory files with it).
    "truncate",
    // The machine's own: its file systems, kernel, clock, names.
    "mount", "umount2", "mount_setattr", "move_mount", "open_tree", "fsopen", "fsconfig", "fsmount",
    "fspick", "pivot_root", "chroot", "swapon", "swapoff", "quotactl", "acct", "kexec_load",
    "kexec_file_load", "init_module", "finit_module", "delete_module", "reboot", "iopl", "ioperm",
    "settimeofday", "clock_settime", "clock_adjtime", "adjtimex", "sethostname", "setdomainname",
    // The process's identity.
    "setuid", "setgid", "setreuid", "setregid", "setresuid", "setresgid", "setfsuid", "setfsgid",
    "setgroups", "capset"};

// A call refused only when one of its arguments, masked, is a value.
struct RefusedUse {
  const char* name;
  unsigned argument;
  scmp_datum_t mask;
  scmp_datum_t value;
};

constexpr RefusedUse kRefusedUses[] = {
    // An open that empties the file, even one opened for reading, which the file-system guard
    // of a kernel before 6.2 lets through.
    {"open", 1, O_TRUNC, O_TRUNC},
    {"openat", 2, O_TRUNC, O_TRUNC},
    // Typing into the terminal the program was started from, for its shell to run; the kernel
    // reads only the command's low 32 bits.
    {"ioctl", 1, 0xFFFFFFFF, TIOCSTI},
    {"ioctl", 1, 0xFFFFFFFF, TIOCLINUX},
};

bool Refuse(void* filter, const char* name, std::uint32_t action, unsigned count,
            const scmp_arg_cmp* comparison) {
  const int call = seccomp_syscall_resolve_name(name);
  if (call == __NR_SCMP_ERROR) return true;
  return seccomp_rule_add_array(filter, action, call, count, comparison) == 0;
}

}  // namespace

bool AddSystemCallRefusals(void* filter) {
  bool made = true;
  for (const char* name : kRefused)
    made = made && Refuse(filter, name, SCMP_ACT_ERRNO(EPERM), 0, nullptr);
#ifndef __SANITIZE_ADDRESS__
  // AddressSanitizer's leak check stops the threads with ptrace at exit.
  made = made && Refuse(filter, "ptrace", SCMP_ACT_ERRNO(EPERM), 0, nullptr);
#endif
  for (const RefusedUse& use : kRefusedUses) {
    const scmp_arg_cmp comparison{use.argument, SCMP_CMP_MASKED_EQ, use.mask, use.value};
    made = made && Refuse(filter, use.name, SCMP_ACT_ERRNO(EPERM), 1, &comparison);
  }
  // Its flags are out of the filter's sight: a caller told it is not there opens with openat.
  return made && Refuse(filter, "openat2", SCMP_ACT_ERRNO(ENOSYS), 0, nullptr);
}

}  // namespace fw
