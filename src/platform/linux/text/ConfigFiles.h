#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/linux/text/FontSelection.h"

namespace fw {

// Loads into `config` the configuration fontconfig would read (the file the environment names or
// the system's, and all they include, file or directory), each file read here and handed to
// fontconfig as it was checked. Throws std::runtime_error naming the file when one is not a
// regular file of a sane size (fontconfig would block on a FIFO, or read a device or a huge file
// into memory for ever), cannot be read, or is not a configuration. Returns the font selection
// rules the files hold, which fontconfig only applies to font sets it builds itself.
FontSelection LoadConfigFiles(FcConfig& config);

// The main file's own <dir> and <cachedir> elements, as they stand, in a configuration of their
// own (the places fonts and their caches are looked for, read before the whole configuration is);
// empty when the file cannot be read or parsed.
std::string FontPlacesOf(const std::string& mainFile);

}  // namespace fw
