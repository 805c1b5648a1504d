#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "sound/Playback.h"
#include "sound/SoundOutput.h"
#include "toolkit/MediaSystem.h"

namespace fw {

// Sound on the desktop's own output (see DesktopOutputs): files are decoded when they are
// opened, and cues mix into one stream that is open only while they sound. Nothing is probed
// or loaded before the first cue. One per process; the devices it opens must be destroyed
// before it.
class DesktopMediaSystem final : public MediaSystem {
 public:
  // On Linux, the desktop's outputs (DesktopOutputs); elsewhere the platform names its own.
  DesktopMediaSystem();
  // Tests choose the output and how long it stays open after a cue.
  DesktopMediaSystem(SoundOutputOpener open, std::chrono::milliseconds linger);

  std::unique_ptr<MediaDevice> Open(const std::string& path) override;

 private:
  Playback playback_;
};

}  // namespace fw
