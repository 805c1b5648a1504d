#pragma once

#include "Signal.h"

namespace fw::synth {

// Adds a small room (parallel damped combs into series all-passes, per channel with spread
// delays): a dry synthesised cue sounds like it comes from inside the speaker.
void AddRoom(Stereo& sound, double wet, double feedback);

}  // namespace fw::synth
