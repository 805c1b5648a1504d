#pragma once

#include "sound/Playback.h"
#include "toolkit/MediaSystem.h"

namespace fw {

// One opened sound. Played again while it sounds, it starts over; destroyed, it stops.
class CueDevice final : public MediaDevice {
 public:
  CueDevice(Playback& playback, Mixer::Sound sound);
  ~CueDevice() override;
  CueDevice(const CueDevice&) = delete;
  CueDevice& operator=(const CueDevice&) = delete;

  void Play() override;

 private:
  Playback& playback_;
  const Mixer::Sound sound_;
};

}  // namespace fw
