#pragma once

#include <string>
#include <vector>

namespace fw {

// The files that Xlib and the sound libraries open by themselves where the environment says (the
// X authority, Xlib's locale database, libpulse's client configuration, ALSA's configuration),
// looked at before any of them runs: a FIFO there blocks them for good, a device or a huge file
// keeps them reading. A setting that names anything but regular files of a sane size is left out
// (the library then goes on without it); the returned messages say which and why. Called before any
// thread that reads the environment starts: it changes the environment.
std::vector<std::string> LeaveOutUnsafeNamedFiles();

}  // namespace fw
