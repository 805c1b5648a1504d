#include <cmath>
#include <cstddef>

#include "Cues.h"
#include "Filters.h"
#include "Noise.h"
#include "Reverb.h"

namespace fw::synth {
namespace {

// One side of the blast; each side has its own noise, so the blast fills the stereo field.
class Blast {
 public:
  explicit Blast(std::uint64_t seed) : noise_(seed), debris_(seed * 7919) {}

  double Next(double t) {
    const double crack = noise_.Next() * std::exp(-t / 0.012);

    // The fireball: noise whose brightness closes down as it spreads.
    const double cutoff = 110.0 + 3200.0 * std::exp(-t / 0.17);
    const double body_envelope = (1.0 - std::exp(-t / 0.004)) * std::exp(-t / 0.5);
    const double body = body_.Process(noise_.Next(), cutoff) * body_envelope;

    const double rumble_envelope = (1.0 - std::exp(-t / 0.03)) * std::exp(-t / 0.85);
    const double rumble_cutoff = 80.0 + 70.0 * std::exp(-t / 0.5);
    const double rumble =
        rumble_.Process(brown_.Process(noise_.Next()), rumble_cutoff) * rumble_envelope;

    // Falling debris: sparse clicks, thinning out, heard through a band of the spectrum.
    const double density = t < 1.2 ? 0.004 * std::exp(-t / 0.3) : 0.0;
    const double click = (debris_.Next() + 1.0) * 0.5 < density ? debris_.Next() : 0.0;
    const double crackle = debris_high_.Process(click, 3000.0) - debris_low_.Process(click, 500.0);

    return 0.5 * crack + 1.1 * body + 1.6 * rumble + 0.8 * crackle;
  }

 private:
  Noise noise_;
  Noise debris_;
  LowPass body_{0.9};
  LowPass rumble_{1.1};
  Brown brown_;
  LowPass debris_high_;
  LowPass debris_low_;
};

}  // namespace

Stereo Explosion() {
  Stereo sound(2.6);
  Blast left(0x5eed1), right(0x5eed2);
  double sub_phase = 0.0;
  for (std::size_t i = 0; i < sound.Frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The thump under it all: a sine that drops in pitch as the pressure wave passes.
    sub_phase += (30.0 + 45.0 * std::exp(-t / 0.25)) / kSampleRate;
    const double sub =
        std::sin(2.0 * kPi * sub_phase) * (1.0 - std::exp(-t / 0.005)) * std::exp(-t / 0.4);
    // Soft saturation gives the blast its weight without hard clipping.
    sound.left[i] = static_cast<float>(std::tanh(1.4 * (left.Next(t) + 0.9 * sub)));
    sound.right[i] = static_cast<float>(std::tanh(1.4 * (right.Next(t) + 0.9 * sub)));
  }
  AddRoom(sound, 0.25, 0.8);
  Normalize(sound, 0.9);
  Fade(sound, 0.001, 0.4);
  return sound;
}

}  // namespace fw::synth
