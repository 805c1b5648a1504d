#include "platform/linux/sound/PulseOutput.h"

#include <chrono>

#include "platform/linux/sound/PulseCookie.h"
#include "platform/linux/sound/PulseServer.h"
#include "sound/DecodedWave.h"

namespace fw {
namespace {

constexpr std::size_t kFrameBytes = 2 * kOutputChannels;

// The server holds about this much ahead of what sounds, and asks for more half of it at a time:
// some ten rounds a second for the thread. A cue always starts at once, on a stream that has run
// dry since the last one; only one that starts while another still sounds queues behind it.
constexpr std::uint32_t kBufferBytes = kOutputRate / 1000 * 200 * kFrameBytes;
constexpr std::uint32_t kRequestBytes = kBufferBytes / 2;

}  // namespace

std::unique_ptr<SoundOutput> PulseOutput::Open(const PulseApi& api, const std::string& servers,
                                               const std::string& programName) {
  auto output = std::make_unique<PulseOutput>(api, Unconnected{});
  if (!output->Connect(servers, programName)) return nullptr;
  return output;
}

PulseOutput::PulseOutput(const PulseApi& api, Unconnected) : api_(api) {}

PulseOutput::~PulseOutput() {
  if (stream_) {
    api_.stream_disconnect(stream_);
    api_.stream_unref(stream_);
  }
  if (context_) {
    api_.context_disconnect(context_);
    api_.context_unref(context_);
  }
  if (loop_) api_.mainloop_free(loop_);
}

bool PulseOutput::Connect(const std::string& servers, const std::string& programName) {
  loop_ = api_.mainloop_new();
  if (!loop_) return false;
  pa_proplist* properties = api_.proplist_new();
  const char* name = programName.c_str();
  api_.proplist_sets(properties, PA_PROP_APPLICATION_NAME, name);
  api_.proplist_sets(properties, PA_PROP_APPLICATION_ID, name);
  api_.proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, name);
  api_.proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
  context_ = api_.context_new_with_proplist(api_.mainloop_get_api(loop_), name, properties);
  api_.proplist_free(properties);
  if (!context_) return false;
  // libpulse reads the user's PULSE_COOKIE first, then ours; failing both, it makes one in the
  // user's configuration directory. Where any of that would write, the server is not used.
  if (!UserCookieIsHarmless(PulseCookie::kBytes)) return false;
  cookie_ = PulseCookie::Make(programName);
  if (!cookie_) return false;
  api_.context_load_cookie_from_file(context_, cookie_->Path().c_str());
  if (api_.context_connect(context_, servers.empty() ? nullptr : servers.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      !RunUntil([&] { return api_.context_get_state(context_) == PA_CONTEXT_READY; })) {
    return false;
  }
  const pa_sample_spec spec{PA_SAMPLE_S16LE, kOutputRate, kOutputChannels};
  stream_ = api_.stream_new(context_, "cue", &spec, nullptr);
  if (!stream_) return false;
  const pa_buffer_attr buffer{static_cast<std::uint32_t>(-1), kBufferBytes,
                              static_cast<std::uint32_t>(-1), kRequestBytes,
                              static_cast<std::uint32_t>(-1)};
  return api_.stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                      nullptr) == 0 &&
         RunUntil([&] { return api_.stream_get_state(stream_) == PA_STREAM_READY; });
}

bool PulseOutput::Failed() const {
  return !PA_CONTEXT_IS_GOOD(api_.context_get_state(context_)) ||
         (stream_ && !PA_STREAM_IS_GOOD(api_.stream_get_state(stream_)));
}

template <class Done>
bool PulseOutput::RunUntil(Done done) {
  // Patience runs out in a wait that ends with nothing at all to do, not at a time fixed in
  // advance: a program stopped for a while (and continued) still finds what its server sent.
  // A sink that nobody listened to may have rendered two seconds ahead before it takes a new
  // stream in.
  constexpr auto kPatience = std::chrono::seconds(3);
  while (!done()) {
    if (Failed() ||
        api_.mainloop_prepare(
            loop_, std::chrono::duration_cast<std::chrono::microseconds>(kPatience).count()) < 0) {
      return false;
    }
    const auto start = std::chrono::steady_clock::now();
    const int ready = api_.mainloop_poll(loop_);
    // A poll is always followed by its dispatch, or the loop cannot be run again.
    if (api_.mainloop_dispatch(loop_) < 0 || ready < 0 ||
        (ready == 0 && std::chrono::steady_clock::now() - start >= kPatience)) {
      return false;
    }
  }
  return true;
}

std::size_t PulseOutput::Ready() {
  // The server asks for what it wants a request at a time, its own minimum at least.
  std::size_t bytes = 0;
  const bool ready = RunUntil([&] {
    bytes = api_.stream_writable_size(stream_);
    return bytes != static_cast<std::size_t>(-1) && bytes >= kFrameBytes;
  });
  return ready ? bytes / kFrameBytes : 0;
}

bool PulseOutput::Write(std::span<const std::int16_t> samples) {
  // Sent at once, not on the next round: after the last of a cue, the next round may be a while.
  return api_.stream_write(stream_, samples.data(), samples.size_bytes(), nullptr, 0,
                           PA_SEEK_RELATIVE) == 0 &&
         RunUntil([&] { return !api_.context_is_pending(context_); });
}

}  // namespace fw
