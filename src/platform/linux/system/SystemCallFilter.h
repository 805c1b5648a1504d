#pragma once

namespace fw {

// Makes the calls a joke has no business making fail with EPERM, for this thread and whatever it
// starts from then on: starting a program, tracing another process or reaching into its memory,
// listening for connections, truncating a file (by name or by opening it), typing into the
// terminal, mounting, loading a kernel or its modules, rebooting, changing the time, the host's
// name or the process's identity. A library that tries gets the error and goes on. Returns false
// where the kernel refuses the filter (then nothing is refused). Needs no-new-privileges set
// first.
bool RefuseSystemCalls();

}  // namespace fw
