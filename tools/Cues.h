#pragma once

#include "Signal.h"

namespace fw::synth {

// Cue 1, while the countdown runs low: a two-tone electronic alarm.
Stereo Alarm();
// Cue 2, as the screen goes black: a deep explosion.
Stereo Explosion();
// Cue 3, as the joke is revealed: a short brass fanfare.
Stereo Fanfare();

}  // namespace fw::synth
