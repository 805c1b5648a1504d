#pragma once

#include <memory>
#include <string>

#include "toolkit/MediaSystem.h"

namespace fw {

// Sound on the desktop's outputs (see DesktopOutputs), its streams shown as `programName`'s.
std::unique_ptr<MediaSystem> DesktopSound(const std::string& programName);

}  // namespace fw
