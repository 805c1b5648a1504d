#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/linux/sound/AlsaApi.h"
#include "platform/linux/sound/PulseApi.h"
#include "sound/SoundOutput.h"

namespace fw {

// The desktop's sound output, chosen afresh for each cue: a stream on its PulseAudio server when
// one answers (PipeWire serves the same protocol), else ALSA's default device when the machine
// has a sound card, else none. Each library is loaded the first time it is needed.
class DesktopOutputs {
 public:
  // The sound server shows the streams as `programName`'s.
  explicit DesktopOutputs(std::string programName) : programName_(std::move(programName)) {}
  std::unique_ptr<SoundOutput> Open();

 private:
  const std::string programName_;
  std::optional<PulseApi> pulse_;
  std::optional<AlsaApi> alsa_;
  bool pulseLoaded_ = false;
  bool alsaLoaded_ = false;
};

}  // namespace fw
