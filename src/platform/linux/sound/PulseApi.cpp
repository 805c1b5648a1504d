/*
 * Loads libpulse and binds the functions that PulseOutput calls, which it does through these
 * pointers without testing them for null. A table is therefore handed out complete or not at all.
 */
#include "platform/linux/sound/PulseApi.h"

namespace fw {

std::optional<PulseApi> PulseApi::Load() {
  std::optional<SharedLibrary> library = SharedLibrary::Load("libpulse.so.0");
  if (!library) return std::nullopt;
  // The library moves into the table before the lookups, so the pointers and what they point into
  // stay together, and an early return drops both.
  PulseApi api{std::move(*library)};
  const SharedLibrary& l = api.library;
  // The chain stops at the first name not found and leaves the later pointers null. A new function
  // needs its field in the struct and its line here.
  const bool found =
      l.Find(api.mainloop_new, "pa_mainloop_new") &&
      l.Find(api.mainloop_free, "pa_mainloop_free") &&
      l.Find(api.mainloop_get_api, "pa_mainloop_get_api") &&
      l.Find(api.mainloop_prepare, "pa_mainloop_prepare") &&
      l.Find(api.mainloop_poll, "pa_mainloop_poll") &&
      l.Find(api.mainloop_dispatch, "pa_mainloop_dispatch") &&
      l.Find(api.proplist_new, "pa_proplist_new") &&
      l.Find(api.proplist_free, "pa_proplist_free") &&
      l.Find(api.proplist_sets, "pa_proplist_sets") &&
      l.Find(api.context_new_with_proplist, "pa_context_new_with_proplist") &&
      l.Find(api.context_load_cookie_from_file, "pa_context_load_cookie_from_file") &&
      l.Find(api.context_connect, "pa_context_connect") &&
      l.Find(api.context_get_state, "pa_context_get_state") &&
      l.Find(api.context_is_pending, "pa_context_is_pending") &&
      l.Find(api.context_disconnect, "pa_context_disconnect") &&
      l.Find(api.context_unref, "pa_context_unref") && l.Find(api.stream_new, "pa_stream_new") &&
      l.Find(api.stream_connect_playback, "pa_stream_connect_playback") &&
      l.Find(api.stream_get_state, "pa_stream_get_state") &&
      l.Find(api.stream_writable_size, "pa_stream_writable_size") &&
      l.Find(api.stream_write, "pa_stream_write") &&
      l.Find(api.stream_disconnect, "pa_stream_disconnect") &&
      l.Find(api.stream_unref, "pa_stream_unref");
  if (!found) return std::nullopt;
  return api;
}

}  // namespace fw
