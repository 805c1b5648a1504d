#include "platform/linux/system/SystemCallFilter.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <iterator>

// kSystemCallFilter: the filter made at build time from SystemCallRules.cpp. Making it at start
// would cost the program more time than all the rest of its guard.
#include "SystemCallFilterProgram.h"

namespace fw {

bool RefuseSystemCalls() {
  const sock_fprog program{static_cast<unsigned short>(std::size(kSystemCallFilter)),
                           const_cast<sock_filter*>(kSystemCallFilter)};
  // On every thread of the process, should a library have started one already.
  if (syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0)
    return true;
  return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

}  // namespace fw
