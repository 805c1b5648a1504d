#pragma once

#include <memory>
#include <string>

namespace fw {

// One opened, decoded sound file.
class MediaDevice {
 public:
  virtual ~MediaDevice() = default;
  // Starts playback from the start and returns at once; overlaps whatever else is playing.
  // A failure to play is silent.
  virtual void Play() = 0;
};

// Opens sound files on whatever output the machine has (possibly none).
class MediaSystem {
 public:
  virtual ~MediaSystem() = default;
  // Decodes the file; throws EMCIDeviceError naming the file and the reason when it cannot.
  virtual std::unique_ptr<MediaDevice> Open(const std::string& path) = 0;
};

}  // namespace fw
