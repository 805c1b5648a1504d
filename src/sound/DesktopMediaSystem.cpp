#include "sound/DesktopMediaSystem.h"

#include "sound/CueDevice.h"
#include "sound/WaveFile.h"

namespace fw {

DesktopMediaSystem::DesktopMediaSystem(SoundOutputOpener open, std::chrono::milliseconds linger)
    : playback_(std::move(open), linger) {}

std::unique_ptr<MediaDevice> DesktopMediaSystem::Open(const std::string& path) {
  // Checked now; its sound is read when it first plays.
  auto file = std::make_shared<WaveFile>(path);
  return std::make_unique<CueDevice>(
      playback_, std::make_shared<CueSound>([file = std::move(file)] { return file->Read(); }));
}

}  // namespace fw
