/*
 * Holds libpulse's entry points as pointers beside the library they come from. Load fills them,
 * and PulseOutput makes its calls through them, keeping a reference to the table, which must
 * therefore outlive each output.
 */
#pragma once

#include <pulse/pulseaudio.h>

#include <optional>

#include "platform/linux/sound/SharedLibrary.h"

namespace fw {

// The part of libpulse that playing a cue needs, loaded at run time.
struct PulseApi {
  // Empty when libpulse is not installed.
  static std::optional<PulseApi> Load();

  // Stays the first field: Load builds the table from the library alone, by position.
  SharedLibrary library;
  // The types come from libpulse's own header; decltype does not evaluate its operand, so naming a
  // function here does not link the program to the library.
  decltype(&pa_mainloop_new) mainloop_new = nullptr;
  decltype(&pa_mainloop_free) mainloop_free = nullptr;
  decltype(&pa_mainloop_get_api) mainloop_get_api = nullptr;
  decltype(&pa_mainloop_prepare) mainloop_prepare = nullptr;
  decltype(&pa_mainloop_poll) mainloop_poll = nullptr;
  decltype(&pa_mainloop_dispatch) mainloop_dispatch = nullptr;
  decltype(&pa_proplist_new) proplist_new = nullptr;
  decltype(&pa_proplist_free) proplist_free = nullptr;
  decltype(&pa_proplist_sets) proplist_sets = nullptr;
  decltype(&pa_context_new_with_proplist) context_new_with_proplist = nullptr;
  decltype(&pa_context_load_cookie_from_file) context_load_cookie_from_file = nullptr;
  decltype(&pa_context_connect) context_connect = nullptr;
  decltype(&pa_context_get_state) context_get_state = nullptr;
  decltype(&pa_context_is_pending) context_is_pending = nullptr;
  decltype(&pa_context_disconnect) context_disconnect = nullptr;
  decltype(&pa_context_unref) context_unref = nullptr;
  decltype(&pa_stream_new) stream_new = nullptr;
  decltype(&pa_stream_connect_playback) stream_connect_playback = nullptr;
  decltype(&pa_stream_get_state) stream_get_state = nullptr;
  // Gives the size_t value of -1 on failure, which callers must test before taking it for a large
  // size.
  decltype(&pa_stream_writable_size) stream_writable_size = nullptr;
  decltype(&pa_stream_write) stream_write = nullptr;
  decltype(&pa_stream_disconnect) stream_disconnect = nullptr;
  decltype(&pa_stream_unref) stream_unref = nullptr;
};

}  // namespace fw
