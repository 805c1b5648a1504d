/*
 * Passes its own address to Playback as the key its sound starts and stops by.
 */
#include "sound/CueDevice.h"

namespace fw {

CueDevice::CueDevice(Playback& playback, Mixer::Sound sound)
    : playback_(playback), sound_(std::move(sound)) {}

CueDevice::~CueDevice() { playback_.Stop(this); }

void CueDevice::Play() { playback_.Start(this, sound_); }

}  // namespace fw
