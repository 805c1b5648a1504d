#pragma once

#include <string>

#include "toolkit/Icon.h"

namespace fw {

// The icon as a Windows .ico of one 16-colour image (the palette's first entry black, for the
// transparent pixels the mask lets through). Throws std::runtime_error when it has more colours.
std::string EncodeIco(const Icon& icon);

}  // namespace fw
