#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw::fault {

// Why `wrapper` cannot start a program on this machine (a mount namespace refused in a chroot or
// a container, a user change without the capability), or nothing when it can: it is tried on
// `true`. A test that needs the wrapper skips with this reason rather than fail.
std::optional<std::string> WhyWrapperCannotRun(const std::vector<std::string>& wrapper);

}  // namespace fw::fault
