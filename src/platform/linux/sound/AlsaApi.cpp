/*
 * Fills a table of ALSA functions looked up by name, all or nothing: when one symbol is not found,
 * the caller gets no table.
 */
#include "platform/linux/sound/AlsaApi.h"

namespace fw {
namespace {

void Ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::optional<AlsaApi> AlsaApi::Load() {
  std::optional<SharedLibrary> library = SharedLibrary::Load("libasound.so.2");
  if (!library) return std::nullopt;
  AlsaApi api{std::move(*library)};
  const SharedLibrary& l = api.library;
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  if (!l.Find(setErrorHandler, "snd_lib_error_set_handler") ||
      !l.Find(api.card_next, "snd_card_next") || !l.Find(api.pcm_open, "snd_pcm_open") ||
      !l.Find(api.pcm_set_params, "snd_pcm_set_params") ||
      !l.Find(api.pcm_avail_update, "snd_pcm_avail_update") ||
      !l.Find(api.pcm_wait, "snd_pcm_wait") || !l.Find(api.pcm_writei, "snd_pcm_writei") ||
      !l.Find(api.pcm_recover, "snd_pcm_recover") || !l.Find(api.pcm_close, "snd_pcm_close")) {
    return std::nullopt;
  }
  // Called only once every symbol is found, so a load that gives up leaves ALSA's error handler as
  // it was.
  setErrorHandler(Ignore);
  return api;
}

}  // namespace fw
