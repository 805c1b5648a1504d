#include "platform/sound/ChunkDevice.h"

#include "platform/sound/SdlMediaSystem.h"

namespace fw {

void ChunkDevice::Play() {
  if (!chunk_ && wave_.samples && system_.Mixing()) chunk_ = MixerChunk(std::move(wave_));
  if (!chunk_) return;  // no output, or samples it cannot take: the show goes on without them
  if (channel_ >= 0 && Mix_Playing(channel_) && Mix_GetChunk(channel_) == chunk_.get()) {
    Mix_PlayChannel(channel_, chunk_.get(), 0);
    return;
  }
  channel_ = Mix_PlayChannel(-1, chunk_.get(), 0);
  if (channel_ < 0) {
    const int channels = Mix_AllocateChannels(-1);
    Mix_AllocateChannels(channels + 1);
    // A cue that still cannot start stays silent: the show goes on without it.
    channel_ = Mix_PlayChannel(channels, chunk_.get(), 0);
  }
}

}  // namespace fw
