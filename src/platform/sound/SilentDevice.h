#pragma once

#include "platform/MediaSystem.h"

namespace fw {

// A sound that was decoded and found good, with no output to play it on.
class SilentDevice final : public MediaDevice {
 public:
  void Play() override {}
};

}  // namespace fw
