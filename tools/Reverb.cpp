/*
 * Adds room echo to a stereo sound in place. Each sample goes to four Combs side by side, whose
 * summed output passes through two AllPasses in turn and is mixed back in, scaled by wet. The
 * channels keep their length, so the echo is cut off where the sound ends.
 */
#include "Reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace fw::synth {
namespace {

class Comb {
 public:
  Comb(std::size_t delay, double feedback) : buffer_(delay), feedback_(feedback) {}

  double Process(double input) {
    const double out = buffer_[pos_];
    // The weights add up to 1, so the filter never amplifies, and a feedback below 1 lets the
    // echoes die away.
    filtered_ = 0.7 * out + 0.3 * filtered_;  // air absorbs the highs first
    buffer_[pos_] = static_cast<float>(input + feedback_ * filtered_);
    // The slot just written is read again after a full turn of the buffer, which makes its size
    // the delay; it must not be zero.
    pos_ = (pos_ + 1) % buffer_.size();
    return out;
  }

 private:
  std::vector<float> buffer_;
  double feedback_;
  double filtered_ = 0.0;
  std::size_t pos_ = 0;
};

class AllPass {
 public:
  explicit AllPass(std::size_t delay) : buffer_(delay) {}

  double Process(double input) {
    const double delayed = buffer_[pos_];
    buffer_[pos_] = static_cast<float>(input + 0.5 * delayed);
    pos_ = (pos_ + 1) % buffer_.size();
    return delayed - input;
  }

 private:
  std::vector<float> buffer_;
  std::size_t pos_ = 0;
};

void Reverberate(std::vector<float>& channel, std::size_t spread, double wet, double feedback) {
  constexpr std::array<std::size_t, 4> kCombs{1116, 1188, 1277, 1356};
  constexpr std::array<std::size_t, 2> kAllPasses{556, 441};
  std::vector<Comb> combs;
  for (std::size_t d : kCombs) combs.emplace_back(d + spread, feedback);
  std::vector<AllPass> allpasses;
  for (std::size_t d : kAllPasses) allpasses.emplace_back(d + spread);

  for (float& sample : channel) {
    double room = 0.0;
    // A quarter for each of the four combs keeps their sum near the level of the input.
    for (Comb& comb : combs) room += comb.Process(sample * 0.25);
    for (AllPass& allpass : allpasses) room = allpass.Process(room);
    sample = static_cast<float>(sample + wet * room);
  }
}

}  // namespace

void AddRoom(Stereo& sound, double wet, double feedback) {
  Reverberate(sound.left, 0, wet, feedback);
  // Delays 23 samples longer, such as 1139 instead of 1116, make the right echoes differ from the
  // left.
  Reverberate(sound.right, 23, wet, feedback);
}

}  // namespace fw::synth
