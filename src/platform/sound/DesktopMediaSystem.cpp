#include "platform/sound/DesktopMediaSystem.h"

#include "platform/sound/CueDevice.h"
#include "platform/sound/DesktopOutputs.h"
#include "platform/sound/WaveFile.h"

namespace fw {
namespace {

// Long enough that cues close together share the output, short enough that it is closed long
// before the next one in the show.
constexpr std::chrono::milliseconds kLinger{500};

}  // namespace

DesktopMediaSystem::DesktopMediaSystem()
    : DesktopMediaSystem([outputs = std::make_shared<DesktopOutputs>()] { return outputs->Open(); },
                         kLinger) {}

DesktopMediaSystem::DesktopMediaSystem(OutputOpener open, std::chrono::milliseconds linger)
    : playback_(std::move(open), linger) {}

std::unique_ptr<MediaDevice> DesktopMediaSystem::Open(const std::string& path) {
  return std::make_unique<CueDevice>(playback_, ReadWave(path));
}

}  // namespace fw
