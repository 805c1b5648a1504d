#pragma once

#include <fontconfig/fontconfig.h>

#include "platform/linux/text/FontSelection.h"

namespace fw {

// Goes ahead of fontconfig through every configuration file it is about to read for `config`
// (the one the environment names or the system's, and all they include, file or directory),
// and throws std::runtime_error naming the file when one is not a regular file of a sane size:
// fontconfig would block on a FIFO, or read a device or a huge file into memory for ever.
// Returns the font selection rules the files hold, which fontconfig only applies to font sets it
// builds itself.
FontSelection CheckConfigFiles(FcConfig& config);

}  // namespace fw
