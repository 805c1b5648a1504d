#pragma once

#include <string_view>
#include <vector>

#include "toolkit/paint/Canvas.h"

namespace fw {

// The application's icon: a small palette image, read from a 16-colour XPM text.
struct Icon {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;      // row by row
  std::vector<bool> transparent;  // per pixel: the XPM colour "None"
};

// Throws std::runtime_error on anything but the plain XPM 3 subset: "W H N 1" with N colours
// written as "c #RRGGBB" or "c None".
Icon ReadXpm(std::string_view text);

}  // namespace fw
