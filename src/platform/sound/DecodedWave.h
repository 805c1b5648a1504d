#pragma once

#include <SDL_audio.h>
#include <SDL_mixer.h>
#include <SDL_rwops.h>

#include <memory>
#include <string>

namespace fw {

struct ChunkFreer {
  // Mix_FreeChunk first stops the sound on every channel playing it.
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFreer>;

struct WavFreer {
  void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};

// A sound file's samples, decoded in its own format: decoding needs no sound device.
struct DecodedWave {
  SDL_AudioSpec spec{};
  std::unique_ptr<Uint8, WavFreer> samples;
  Uint32 bytes = 0;
};

// Throws EMCIDeviceError naming `path` when the file cannot be decoded.
DecodedWave Decode(SDL_RWops& file, const std::string& path);

// The samples in the open mixer's format, as a chunk that owns them; empty if they cannot be
// converted.
ChunkPtr MixerChunk(DecodedWave wave);

}  // namespace fw
