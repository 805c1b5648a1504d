/*
 * Mixes mono samples into a stereo buffer, then scales or ramps it in place. Add accumulates, so
 * sounds may overlap and pass full scale until Normalize. Fade takes its length from left, so
 * right must match.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace fw::synth {

void Stereo::Add(std::size_t i, double value, double pan) {
  // Pan 0 gives pi/4, where cosine and sine are 0.707; sqrt(2) restores value on both sides. Hard
  // left gives 1.414 and 0.
  const double angle = (pan + 1.0) * kPi / 4.0;
  left[i] += static_cast<float>(value * std::cos(angle) * std::sqrt(2.0));
  right[i] += static_cast<float>(value * std::sin(angle) * std::sqrt(2.0));
}

void Normalize(Stereo& sound, double peak) {
  float loudest = 0.0f;
  for (const auto* channel : {&sound.left, &sound.right}) {
    for (float s : *channel) loudest = std::max(loudest, std::abs(s));
  }
  // Silent or empty sound would divide by zero.
  if (loudest == 0.0f) return;
  const auto gain = static_cast<float>(peak / loudest);
  for (auto* channel : {&sound.left, &sound.right}) {
    for (float& s : *channel) s *= gain;
  }
}

void Fade(Stereo& sound, double in_seconds, double out_seconds) {
  const std::size_t frames = sound.Frames();
  // A zero-length ramp never enters its branch, so never divides by zero.
  const auto in = std::min(frames, static_cast<std::size_t>(in_seconds * kSampleRate));
  const auto out = std::min(frames, static_cast<std::size_t>(out_seconds * kSampleRate));
  for (std::size_t i = 0; i < frames; ++i) {
    double gain = 1.0;
    // Raised-cosine ramps: no corner where the ramp meets the sound.
    if (i < in) gain *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
    if (i + out >= frames) {
      gain *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(frames - 1 - i) / out);
    }
    sound.left[i] *= static_cast<float>(gain);
    sound.right[i] *= static_cast<float>(gain);
  }
}

}  // namespace fw::synth
