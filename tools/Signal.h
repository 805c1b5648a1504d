#pragma once

#include <cstddef>
#include <vector>

namespace fw::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// A stereo sound in floating point, full scale at ±1.
struct Stereo {
  explicit Stereo(double seconds)
      : left(static_cast<std::size_t>(seconds * kSampleRate)), right(left.size()) {}

  std::size_t Frames() const { return left.size(); }
  // Adds a mono sample at frame i, placed by pan (-1 left .. +1 right) at equal power.
  void Add(std::size_t i, double value, double pan = 0.0);

  std::vector<float> left;
  std::vector<float> right;
};

// Scales the sound so that its loudest sample reaches peak.
void Normalize(Stereo& sound, double peak);
// Ramps the first and last moments, so that the cue starts and ends without a click.
void Fade(Stereo& sound, double in_seconds, double out_seconds);

}  // namespace fw::synth
