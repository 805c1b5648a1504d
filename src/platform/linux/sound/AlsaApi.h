#pragma once

#include <alsa/asoundlib.h>

#include <optional>

#include "platform/linux/sound/SharedLibrary.h"

namespace fw {

// The part of ALSA's library that playing a cue needs, loaded at run time. Loading it silences
// the library's own error messages: without a sound card, ALSA prints a screenful of them for
// what means only "no device here", a case the program handles by playing into nothing.
struct AlsaApi {
  // Empty when ALSA's library is not installed.
  static std::optional<AlsaApi> Load();

  SharedLibrary library;
  decltype(&snd_card_next) card_next = nullptr;
  decltype(&snd_pcm_open) pcm_open = nullptr;
  decltype(&snd_pcm_set_params) pcm_set_params = nullptr;
  decltype(&snd_pcm_avail_update) pcm_avail_update = nullptr;
  decltype(&snd_pcm_wait) pcm_wait = nullptr;
  decltype(&snd_pcm_writei) pcm_writei = nullptr;
  decltype(&snd_pcm_recover) pcm_recover = nullptr;
  decltype(&snd_pcm_close) pcm_close = nullptr;
};

}  // namespace fw
