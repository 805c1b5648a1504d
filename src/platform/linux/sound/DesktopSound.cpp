#include "platform/linux/sound/DesktopOutputs.h"
#include "sound/DesktopMediaSystem.h"

namespace fw {
namespace {

// Long enough that cues close together share the output, short enough that it is closed long
// before the next one in the show.
constexpr std::chrono::milliseconds kLinger{500};

}  // namespace

DesktopMediaSystem::DesktopMediaSystem()
    : DesktopMediaSystem([outputs = std::make_shared<DesktopOutputs>()] { return outputs->Open(); },
                         kLinger) {}

}  // namespace fw
