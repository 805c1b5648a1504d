/*
 * Tries the sound server first and ALSA second; a server that is found but gives no stream also
 * falls through to ALSA.
 */
#include "platform/linux/sound/DesktopOutputs.h"

#include "platform/linux/sound/AlsaOutput.h"
#include "platform/linux/sound/PulseOutput.h"
#include "platform/linux/sound/PulseServer.h"

namespace fw {

std::unique_ptr<SoundOutput> DesktopOutputs::Open() {
  if (const std::optional<std::string> servers = PulseServers()) {
    if (!pulseLoaded_) {
      pulse_ = PulseApi::Load();
      // Set even when the load failed, so a library that is not there is tried once, not again at
      // each cue.
      pulseLoaded_ = true;
    }
    if (pulse_) {
      if (auto output = PulseOutput::Open(*pulse_, *servers, programName_)) return output;
    }
  }
  // A machine without a sound card (a container, a server) never loads ALSA.
  if (!AlsaOutput::CardDevicesIn("/dev/snd")) return nullptr;
  if (!alsaLoaded_) {
    alsa_ = AlsaApi::Load();
    alsaLoaded_ = true;
  }
  if (alsa_ && AlsaOutput::HaveCard(*alsa_)) return AlsaOutput::Open(*alsa_, "default");
  return nullptr;
}

}  // namespace fw
