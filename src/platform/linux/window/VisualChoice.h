#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace fw {

// One of the visuals a screen offers, as far as choosing one to draw on goes.
struct VisualOption {
  int visualClass;  // StaticGray ... DirectColor, as X numbers them
  int depth;
  std::uint32_t redMask, greenMask, blueMask;
  bool isDefault;
};

// The visual our windows use: the screen's default when it is true colour, else the true-colour
// one with the most colour bits (the shallowest of those, so no alpha). None when the screen
// offers no true colour at all.
std::optional<std::size_t> ChooseVisual(std::span<const VisualOption> visuals);

}  // namespace fw
