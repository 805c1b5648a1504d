/*
 * Turns a WAV stream into samples, then into a mixer chunk. Decode works without the mixer, while
 * MixerChunk needs it open to learn its format. The sample buffer passes from wave to chunk only
 * at the very end, so the early returns free it.
 */
#include "platform/sound/DecodedWave.h"

#include <cstring>

#include "platform/sound/WaveFile.h"

namespace fw {

DecodedWave Decode(SDL_RWops& file, const std::string& path) {
  DecodedWave wave;
  Uint8* samples = nullptr;
  // The 0 leaves the file open for its owner.
  if (!SDL_LoadWAV_RW(&file, 0, &wave.spec, &samples, &wave.bytes)) {
    throw CannotOpen(path, SDL_GetError());
  }
  wave.samples.reset(samples);
  return wave;
}

ChunkPtr MixerChunk(DecodedWave wave) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return nullptr;
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, wave.spec.format, wave.spec.channels, wave.spec.freq,
                                       format, static_cast<Uint8>(channels), rate);
  if (needed < 0) return nullptr;
  if (needed) {
    cvt.len = static_cast<int>(wave.bytes);
    // Conversion runs in place, so the buffer must hold its largest stage, up to len_mult times
    // the input.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * cvt.len_mult));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, wave.samples.get(), wave.bytes);
    wave.samples.reset(cvt.buf);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    wave.bytes = static_cast<Uint32>(cvt.len_cvt);
  }
  ChunkPtr chunk(Mix_QuickLoad_RAW(wave.samples.get(), wave.bytes));
  if (!chunk) return nullptr;
  // Mix_FreeChunk frees an allocated chunk's samples with SDL_free, as SDL_FreeWAV does.
  chunk->allocated = 1;
  wave.samples.release();
  return chunk;
}

}  // namespace fw
