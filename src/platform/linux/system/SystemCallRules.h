#pragma once

namespace fw {

// Adds to a libseccomp filter (a scmp_filter_ctx) the calls SystemCallFilter.h names, each
// failing with EPERM (openat2, whose flags no filter can see, with ENOSYS, so that its caller
// falls back to openat). By name, so that a call this machine does not have is left out. Used at
// build time: the program loads the filter made from it, and needs no libseccomp to run.
bool AddSystemCallRefusals(void* filter);

}  // namespace fw
