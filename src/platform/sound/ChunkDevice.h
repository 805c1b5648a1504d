#pragma once

#include <SDL_mixer.h>

#include <memory>

#include "platform/MediaSystem.h"

namespace fw {

struct ChunkFreer {
  // Mix_FreeChunk first stops the sound on every channel playing it.
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFreer>;

// A decoded sound on the open mixer. It plays on a free channel, adding a channel when all are
// busy, so that cues overlap; played again while still sounding it restarts on its own channel,
// from the start, instead of doubling itself.
class ChunkDevice final : public MediaDevice {
 public:
  explicit ChunkDevice(ChunkPtr chunk) : chunk_(std::move(chunk)) {}
  void Play() override;

 private:
  ChunkPtr chunk_;
  int channel_ = -1;  // where it last started
};

}  // namespace fw
