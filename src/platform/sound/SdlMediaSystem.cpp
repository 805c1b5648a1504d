#include "platform/sound/SdlMediaSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/sound/ChunkDevice.h"
#include "platform/sound/SilentDevice.h"
#include "platform/sound/WaveFile.h"

namespace fw {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 512 frames is 11.6 ms a buffer: a cue reaches the device within about two buffers.
constexpr int kBufferFrames = 512;

void CallObserver(void* observer, Uint8* stream, int bytes) {
  (*static_cast<SdlMediaSystem::PostMixObserver*>(observer))(stream, bytes);
}

}  // namespace

SdlMediaSystem::SdlMediaSystem(const std::string& fallback_driver) {
  if (StartAudio()) return;
  // No device (or no such driver): keep decoding and "playing" on the fallback, so that a
  // machine without sound behaves like one with the volume down.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, fallback_driver.c_str(), SDL_HINT_OVERRIDE);
  StartAudio();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

SdlMediaSystem::~SdlMediaSystem() {
  if (mixer_) {
    // The mixer keeps its post-mix hook across a close and reopen; ours dies with us.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMediaSystem::StartAudio() {
  audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  mixer_ = audio_ && Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferFrames) == 0;
  if (audio_ && !mixer_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_ = false;
  }
  return mixer_;
}

std::unique_ptr<MediaDevice> SdlMediaSystem::Open(const std::string& path) {
  RWopsPtr file = OpenWaveFile(path);
  if (!mixer_) {
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(file.get(), 0, &spec, &samples, &bytes)) {
      throw CannotOpen(path, SDL_GetError());
    }
    SDL_FreeWAV(samples);
    return std::make_unique<SilentDevice>();
  }
  ChunkPtr chunk(Mix_LoadWAV_RW(file.get(), 0));
  if (!chunk) throw CannotOpen(path, Mix_GetError());
  return std::make_unique<ChunkDevice>(std::move(chunk));
}

std::string SdlMediaSystem::Driver() const {
  const char* driver = mixer_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return driver ? driver : "";
}

void SdlMediaSystem::SetPostMixObserver(PostMixObserver observer) {
  if (!mixer_) return;
  // Unhook first: the audio thread must never see the function half replaced.
  Mix_SetPostMix(nullptr, nullptr);
  observer_ = std::move(observer);
  if (observer_) Mix_SetPostMix(CallObserver, &observer_);
}

}  // namespace fw
