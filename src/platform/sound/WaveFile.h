#pragma once

#include <SDL_rwops.h>

#include <memory>
#include <string>

#include "platform/EMCIDeviceError.h"

namespace fw {

struct RWopsCloser {
  void operator()(SDL_RWops* file) const { SDL_RWclose(file); }
};
using RWopsPtr = std::unique_ptr<SDL_RWops, RWopsCloser>;

// The error for a sound file that cannot be opened: it names the file and the reason.
EMCIDeviceError CannotOpen(const std::string& path, const std::string& reason);

// Opens a RIFF WAVE file for decoding, positioned at its start. Throws EMCIDeviceError when the
// file cannot be read, is not a WAVE file, or declares a chunk larger than the file: SDL allocates
// whatever size a damaged header claims (up to 4 GiB) before it finds the data missing.
RWopsPtr OpenWaveFile(const std::string& path);

}  // namespace fw
