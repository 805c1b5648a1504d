/*
 * One pass over the visuals keeps the best index so far and ends early at a true-colour default.
 */
#include "platform/linux/window/VisualChoice.h"

#include <bit>

namespace fw {

namespace {

constexpr int kTrueColor = 4;  // X's TrueColor

}  // namespace

std::optional<std::size_t> ChooseVisual(std::span<const VisualOption> visuals) {
  std::optional<std::size_t> best;
  int bestBits = 0;
  for (std::size_t i = 0; i < visuals.size(); ++i) {
    const VisualOption& v = visuals[i];
    if (v.visualClass != kTrueColor) continue;
    if (v.isDefault) return i;
    const int bits = std::popcount(v.redMask | v.greenMask | v.blueMask);
    // On equal bits only a smaller depth replaces the best: 24 beats 32, and the first of equals
    // stays.
    if (!best || bits > bestBits || (bits == bestBits && v.depth < visuals[*best].depth)) {
      best = i;
      bestBits = bits;
    }
  }
  return best;
}

}  // namespace fw
