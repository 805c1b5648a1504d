#pragma once

#include "platform/MediaSystem.h"
#include "platform/sound/DecodedWave.h"

namespace fw {

class SdlMediaSystem;

// A decoded sound, played on the mixer once the system's output is up (silent if it has none).
// It plays on a free channel, adding a channel when all are busy, so that cues overlap; played
// again while still sounding it restarts on its own channel, from the start, instead of doubling
// itself.
class ChunkDevice final : public MediaDevice {
 public:
  ChunkDevice(const SdlMediaSystem& system, DecodedWave wave)
      : system_(system), wave_(std::move(wave)) {}
  void Play() override;

 private:
  const SdlMediaSystem& system_;
  DecodedWave wave_;  // until the first play makes it a chunk in the mixer's format
  ChunkPtr chunk_;
  int channel_ = -1;  // where it last started
};

}  // namespace fw
