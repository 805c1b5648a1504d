#pragma once

#include <cstdint>

namespace fw::synth {

// White noise from a fixed seed: the same seed gives the same sound on every build and machine
// (the standard distributions are not required to do that).
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed | 1) {}

  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t bits = (state_ * 2685821657736338717ULL) >> 11;
    return static_cast<double>(bits) / 4503599627370496.0 - 1.0;  // bits / 2^52 - 1
  }

 private:
  std::uint64_t state_;
};

}  // namespace fw::synth
