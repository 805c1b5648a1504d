#include "platform/sound/SdlMediaSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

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

// Whether a PulseAudio server listens where libpulse would look: the user's runtime directory
// (XDG_RUNTIME_DIR/pulse, else the link under the configuration directory) or the system's.
bool PulseAudioListens() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (std::getenv("PULSE_SERVER")) return true;
  if (fs::exists("/run/pulse/native", ignored)) return true;
  if (const char* path = std::getenv("PULSE_RUNTIME_PATH"))
    return fs::exists(fs::path(path) / "native", ignored);
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return fs::exists(fs::path(runtime) / "pulse" / "native", ignored);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (!(config && *config) && !home) return false;
  const fs::path pulse =
      (config && *config ? fs::path(config) : fs::path(home) / ".config") / "pulse";
  for (const auto& entry : fs::directory_iterator(pulse, ignored))
    if (entry.path().filename().string().ends_with("-runtime") &&
        fs::exists(entry.path() / "native", ignored))
      return true;
  return false;
}

// libpulse sets up a runtime directory of its own (under XDG_RUNTIME_DIR, or in the user's
// configuration directory and /tmp) as soon as it looks for a server, even where none runs, and
// the program writes nothing. So SDL tries PulseAudio only where a server listens. Returns the
// drivers to try instead of the named ones (or, none named, SDL's own order); empty for no change.
std::string DriversToTry(const std::string& fallback) {
  if (PulseAudioListens()) return "";
  std::vector<std::string> names;
  const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if (chosen && *chosen) {
    for (std::string_view rest = chosen; !rest.empty();) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      names.emplace_back(rest.substr(0, comma));
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
  } else {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) names.emplace_back(SDL_GetAudioDriver(i));
    // SDL starts these two only by name.
    std::erase(names, "disk");
    std::erase(names, "dummy");
  }
  if (std::erase(names, "pulseaudio") == 0) return "";
  std::string drivers;
  for (const std::string& name : names) drivers += (drivers.empty() ? "" : ",") + name;
  return drivers.empty() ? fallback : drivers;
}

}  // namespace

SdlMediaSystem::SdlMediaSystem(const std::string& fallback_driver) {
  const std::string drivers = DriversToTry(fallback_driver);
  if (!drivers.empty())
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!drivers.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (started) {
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
