#pragma once

#include "platform/MediaSystem.h"

namespace fw {

// Opens a sound file only to see that it is there, and plays nothing. It holds the place of the
// waveOut sound.
class StandInMedia final : public MediaSystem {
 public:
  std::unique_ptr<MediaDevice> Open(const std::string& path) override;
};

}  // namespace fw
