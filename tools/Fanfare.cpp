#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Cues.h"
#include "Reverb.h"

namespace fw::synth {
namespace {

struct Note {
  double start;   // seconds
  double length;  // seconds, until the release begins
  double frequency;
  double pan;
  double gain;
};

constexpr double kC4 = 261.63, kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kC6 = 1046.50;
constexpr double kRelease = 0.09;
constexpr double kFinal = 0.56;  // the held chord after the arpeggio

// Ta-ta-ta-taaa: the trumpet climbs the C major triad, then horns join it on the held chord.
constexpr Note kScore[] = {
    {0.00, 0.10, kC5, -0.2, 1.0},         {0.14, 0.10, kE5, -0.2, 1.0},
    {0.28, 0.10, kG5, -0.2, 1.0},         {0.42, 0.10, kC6, -0.2, 0.9},
    {kFinal, 1.05, kC6, -0.2, 0.9},       {kFinal, 1.05, kG5, 0.35, 0.6},
    {kFinal + 0.01, 1.04, kE5, 0.5, 0.6}, {kFinal + 0.02, 1.03, kC5, -0.5, 0.6},
    {kFinal, 1.05, kC4, 0.0, 0.7},
};

// Loudness of a brass note: a quick attack that overshoots (the "blat"), a slowly sagging
// sustain, a short release.
double Envelope(double t, double length) {
  const double rise = t < 0.025 ? 0.5 - 0.5 * std::cos(kPi * t / 0.025) : 1.0;
  const double blat = 1.0 + 0.25 * std::exp(-std::max(0.0, t - 0.025) / 0.03);
  const double sag = 1.0 - 0.15 * std::min(1.0, t / length);
  const double release = t > length ? std::max(0.0, 1.0 - (t - length) / kRelease) : 1.0;
  return rise * blat * sag * release;
}

// Brass gets brighter the harder it is blown: the harmonics fall off more slowly when loud.
double Tone(double phase, double frequency, double loudness) {
  const double brightness = 1.2 + 6.0 * loudness;
  double value = 0.0;
  for (int k = 1; k * frequency < 10000.0; ++k) {
    value += std::sin(2.0 * kPi * k * phase) * std::exp(-(k - 1) / brightness) / k;
  }
  return value;
}

void Play(Stereo& sound, const Note& note) {
  const auto first = static_cast<std::size_t>(note.start * kSampleRate);
  const auto frames = static_cast<std::size_t>((note.length + kRelease) * kSampleRate);
  double phase = 0.0;
  for (std::size_t i = 0; i < frames && first + i < sound.Frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double scoop = 1.0 - 0.02 * std::exp(-t / 0.015);  // lips find the pitch from below
    const double vibrato =
        1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.25) / 0.3) * std::sin(2.0 * kPi * 5.5 * t);
    phase += note.frequency * scoop * vibrato / kSampleRate;
    const double loudness = Envelope(t, note.length);
    sound.Add(first + i, 0.2 * note.gain * loudness * Tone(phase, note.frequency, loudness),
              note.pan);
  }
}

}  // namespace

Stereo Fanfare() {
  Stereo sound(kFinal + 1.05 + kRelease + 0.5);
  for (const Note& note : kScore) Play(sound, note);
  AddRoom(sound, 0.2, 0.78);
  Normalize(sound, 0.85);
  Fade(sound, 0.002, 0.3);
  return sound;
}

}  // namespace fw::synth
