#include "platform/linux/system/Confinement.h"

#include <sys/prctl.h>

#include "platform/linux/system/Landlock.h"
#include "platform/linux/system/SystemCallFilter.h"

namespace fw {

void ConfineProcess() {
  // Both guards need it; it also keeps a set-user-ID program from being started with more rights.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return;
  KernelLandlock kernel;
  RestrictFileSystem(kernel, "/dev/snd");
  RefuseSystemCalls();
}

}  // namespace fw
