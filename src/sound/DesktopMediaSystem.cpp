#include "sound/DesktopMediaSystem.h"

#include "sound/CueDevice.h"
#include "sound/WaveFile.h"

namespace fw {

DesktopMediaSystem::DesktopMediaSystem(SoundOutputOpener open, std::chrono::milliseconds linger)
    : playback_(std::move(open), linger) {}

std::unique_ptr<MediaDevice> DesktopMediaSystem::Open(const std::string& path) {
  return std::make_unique<CueDevice>(playback_, ReadWave(path));
}

}  // namespace fw
