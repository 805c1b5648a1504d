#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "sound/Playback.h"
#include "sound/SoundOutput.h"
#include "toolkit/MediaSystem.h"

namespace fw {

// Sound on the output that `open` opens, each system's own: files are checked when they are
// opened and read when they first play, and cues mix into one stream that is open only while they
// sound, and `linger` after. Nothing is probed or loaded before the first cue. One per process; the
// devices it opens must be destroyed before it.
class DesktopMediaSystem final : public MediaSystem {
 public:
  DesktopMediaSystem(SoundOutputOpener open, std::chrono::milliseconds linger);

  std::unique_ptr<MediaDevice> Open(const std::string& path) override;

 private:
  Playback playback_;
};

}  // namespace fw
