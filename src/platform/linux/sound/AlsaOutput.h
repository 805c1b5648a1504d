#pragma once

#include <memory>
#include <string>

#include "platform/linux/sound/AlsaApi.h"
#include "sound/SoundOutput.h"

namespace fw {

// A playback stream on an ALSA device; the library converts to the device's own format.
class AlsaOutput final : public SoundOutput {
 public:
  // Whether the machine has a sound card at all. Without one the default device can only fail,
  // and opening it first loads ALSA's whole configuration, hooks and all (one of them asks
  // libpulse to look for a server, which sets up a runtime directory to look in).
  static bool HaveCard(const AlsaApi& api);
  // Whether `devices` (the machine's, /dev/snd) holds a card's control device: ALSA finds its
  // cards by opening those (controlC0, controlC1...), so without one HaveCard is false, and ALSA
  // need not be loaded to say so.
  static bool CardDevicesIn(const std::string& devices);
  // Opens `device` ("default" for the user's choice); empty when that fails.
  static std::unique_ptr<SoundOutput> Open(const AlsaApi& api, const char* device);

 private:
  struct Unopened {
    explicit Unopened() = default;
  };

 public:
  AlsaOutput(const AlsaApi& api, Unopened);
  ~AlsaOutput() override;
  AlsaOutput(const AlsaOutput&) = delete;
  AlsaOutput& operator=(const AlsaOutput&) = delete;

  std::size_t Ready() override;
  bool Write(std::span<const std::int16_t> samples) override;

 private:
  const AlsaApi& api_;
  snd_pcm_t* pcm_ = nullptr;
};

}  // namespace fw
