#pragma once

#include <cmath>

#include "Signal.h"

namespace fw::synth {

// Two-pole resonant low-pass (state-variable form), stable while its cutoff moves every sample,
// which the explosion's closing filter needs.
class LowPass {
 public:
  explicit LowPass(double resonance = 0.7) : damping_(1.0 / resonance) {}

  double Process(double input, double cutoff_hz) {
    const double f = 2.0 * std::sin(kPi * std::fmin(cutoff_hz, kSampleRate / 6.0) / kSampleRate);
    low_ += f * band_;
    const double high = input - low_ - damping_ * band_;
    band_ += f * high;
    return low_;
  }

 private:
  double damping_;
  double low_ = 0.0;
  double band_ = 0.0;
};

// Leaky integrator of white noise: "brown" noise, the weight of a rumble.
class Brown {
 public:
  double Process(double white) {
    value_ = 0.995 * value_ + 0.1 * white;
    return value_;
  }

 private:
  double value_ = 0.0;
};

}  // namespace fw::synth
