#include "platform/linux/sound/DesktopSound.h"

#include "platform/linux/sound/DesktopOutputs.h"
#include "sound/DesktopMediaSystem.h"

namespace fw {
namespace {

// Long enough that cues close together share the output, short enough that it is closed long
// before the next one in the show.
constexpr std::chrono::milliseconds kLinger{500};

}  // namespace

std::unique_ptr<MediaSystem> DesktopSound(const std::string& programName) {
  return std::make_unique<DesktopMediaSystem>(
      [outputs = std::make_shared<DesktopOutputs>(programName)] { return outputs->Open(); },
      kLinger);
}

}  // namespace fw
