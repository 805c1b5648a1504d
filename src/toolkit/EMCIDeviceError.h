#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// A media file that cannot be opened: the message names the file and the media library's reason.
class EMCIDeviceError : public std::runtime_error {
 public:
  explicit EMCIDeviceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace fw
