#include <cmath>
#include <cstddef>

#include "Cues.h"
#include "Reverb.h"

namespace fw::synth {
namespace {

constexpr double kBeep = 0.2;
constexpr double kGap = 0.05;
constexpr int kBeeps = 8;
constexpr double kHigh = 988.0;  // B5
constexpr double kLow = 784.0;   // G5

// A square wave built from its odd harmonics up to a buzzy but not piercing limit. The limit is
// taken from the tone's nominal frequency, so that no harmonic drops out (clicks) during a chirp.
double Square(double phase, double frequency) {
  double value = 0.0;
  for (int k = 1; k * frequency < 7000.0; k += 2) {
    value += std::sin(2.0 * kPi * k * phase) / std::pow(k, 1.2);
  }
  return value;
}

double BeepEnvelope(double t) {
  const double attack = std::fmin(1.0, t / 0.004);
  const double release = std::fmin(1.0, (kBeep - t) / 0.02);
  return std::fmax(0.0, std::fmin(attack, release));
}

}  // namespace

Stereo Alarm() {
  Stereo sound(kBeeps * (kBeep + kGap) + 0.25);
  for (int beep = 0; beep < kBeeps; ++beep) {
    const double frequency = beep % 2 == 0 ? kHigh : kLow;
    const auto first = static_cast<std::size_t>(beep * (kBeep + kGap) * kSampleRate);
    const auto frames = static_cast<std::size_t>(kBeep * kSampleRate);
    double phase = 0.0;
    double beat_phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      // Each tone chirps up into its pitch, the way a piezo siren starts.
      const double pitch = frequency * (1.0 - 0.03 * std::exp(-t / 0.012));
      phase += pitch / kSampleRate;
      beat_phase += pitch * 1.006 / kSampleRate;  // a second, detuned element makes it throb
      const double value = Square(phase, frequency) + 0.5 * Square(beat_phase, frequency);
      sound.Add(first + i, 0.3 * BeepEnvelope(t) * value);
    }
  }
  AddRoom(sound, 0.12, 0.7);
  Normalize(sound, 0.85);
  Fade(sound, 0.003, 0.05);
  return sound;
}

}  // namespace fw::synth
