#include "sound/CueDevice.h"

namespace fw {

CueDevice::CueDevice(Playback& playback, DecodedWave wave)
    : playback_(playback),
      samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(wave.samples))) {}

CueDevice::~CueDevice() { playback_.Stop(this); }

void CueDevice::Play() { playback_.Start(this, samples_); }

}  // namespace fw
