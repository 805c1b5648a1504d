#include "platform/sound/SdlMediaSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/sound/ChunkDevice.h"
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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    audio_ = true;
    if ((mixer_ = OpenMixer())) return;
    // The driver SDL picked has no device: keep decoding and "playing" on the fallback, so that
    // a machine without sound behaves like one with the volume down. Leaving that driver can take
    // a tenth of a second (ALSA's hotplug thread wakes only so often to be joined), so the move
    // runs beside the rest of the start-up; whatever needs the mixer waits for it (Settle).
    fallback_ = std::async(std::launch::async, [this, fallback_driver] {
      SDL_AudioQuit();  // the subsystem stays ours, on the driver started next
      if (SDL_AudioInit(fallback_driver.c_str()) == 0) mixer_ = OpenMixer();
      if (!mixer_) StopAudio();
    });
    return;
  }
  // No driver starts at all (SDL_AUDIODRIVER names none that works): start the fallback by name.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, fallback_driver.c_str(), SDL_HINT_OVERRIDE);
  audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (audio_) mixer_ = OpenMixer();
  if (audio_ && !mixer_) StopAudio();
}

SdlMediaSystem::~SdlMediaSystem() {
  Settle();
  if (mixer_) {
    // The mixer keeps its post-mix hook across a close and reopen; ours dies with us.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMediaSystem::OpenMixer() {
  return Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferFrames) == 0;
}

void SdlMediaSystem::StopAudio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_ = false;
}

void SdlMediaSystem::Settle() const {
  if (fallback_.valid()) fallback_.wait();
}

// Decoding needs no device, so it does not wait for the output; the first play converts the
// samples to the mixer's format.
std::unique_ptr<MediaDevice> SdlMediaSystem::Open(const std::string& path) {
  RWopsPtr file = OpenWaveFile(path);
  return std::make_unique<ChunkDevice>(*this, Decode(*file, path));
}

std::string SdlMediaSystem::Driver() const {
  Settle();
  const char* driver = mixer_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return driver ? driver : "";
}

bool SdlMediaSystem::Mixing() const {
  Settle();
  return mixer_;
}

void SdlMediaSystem::SetPostMixObserver(PostMixObserver observer) {
  Settle();
  if (!mixer_) return;
  // Unhook first: the audio thread must never see the function half replaced.
  Mix_SetPostMix(nullptr, nullptr);
  observer_ = std::move(observer);
  if (observer_) Mix_SetPostMix(CallObserver, &observer_);
}

}  // namespace fw
