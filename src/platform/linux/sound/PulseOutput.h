#pragma once

#include <memory>
#include <string>

#include "platform/linux/sound/PulseApi.h"
#include "platform/linux/sound/PulseCookie.h"
#include "sound/SoundOutput.h"

namespace fw {

// A playback stream of its own on a PulseAudio server, over its own connection. Every wait is
// bounded, so that a server that stops answering counts as one that failed.
class PulseOutput final : public SoundOutput {
 public:
  // Connects to the first of `servers` that answers (an empty list: libpulse's own search) and
  // opens a stream on its default sink; empty when that fails. It never starts a server. The
  // server shows the stream as `programName`'s.
  static std::unique_ptr<SoundOutput> Open(const PulseApi& api, const std::string& servers,
                                           const std::string& programName);

 private:
  struct Unconnected {
    explicit Unconnected() = default;
  };

 public:
  PulseOutput(const PulseApi& api, Unconnected);
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  std::size_t Ready() override;
  bool Write(std::span<const std::int16_t> samples) override;

 private:
  bool Connect(const std::string& servers, const std::string& programName);
  bool Failed() const;
  // Runs the connection's events until `done` holds; false when it fails first or stops answering.
  template <class Done>
  bool RunUntil(Done done);

  const PulseApi& api_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::unique_ptr<PulseCookie> cookie_;  // read while connecting
};

}  // namespace fw
