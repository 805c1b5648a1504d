#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/MediaSystem.h"
#include "platform/sound/QuietAlsa.h"

namespace fw {

// Sound through SDL_mixer, on the driver SDL picks or the one SDL_AUDIODRIVER names. When that
// gives no output it falls back to another driver ("dummy": cues play in real time into
// nothing), and failing that to silence; files are fully decoded and checked in every case.
// One per process; the devices it opens must be destroyed before it.
class SdlMediaSystem final : public MediaSystem {
 public:
  // Tests name a driver that does not exist as the fallback to reach the silent mode.
  explicit SdlMediaSystem(const std::string& fallback_driver = "dummy");
  ~SdlMediaSystem() override;
  SdlMediaSystem(const SdlMediaSystem&) = delete;
  SdlMediaSystem& operator=(const SdlMediaSystem&) = delete;

  std::unique_ptr<MediaDevice> Open(const std::string& path) override;

  // The audio driver the cues go to ("pulseaudio", "dummy", ...); empty when silent.
  std::string Driver() const;
  // Whether cues go to the mixer (false: silent).
  bool Mixing() const;

  // Called on the audio thread with each mixed buffer (S16 native-endian, interleaved) just
  // before it goes to the device; an empty function stops the calls.
  using PostMixObserver = std::function<void(const std::uint8_t* samples, int bytes)>;
  void SetPostMixObserver(PostMixObserver observer);

 private:
  bool OpenMixer();
  void StopAudio();
  // Waits for a move to the fallback driver to finish; everything but decoding needs it done.
  void Settle() const;

  QuietAlsa quietAlsa_;  // first in, last out: around everything that may probe ALSA
  bool audio_ = false;   // SDL's audio subsystem is ours to quit
  bool mixer_ = false;   // the mixer is open on a device
  PostMixObserver observer_;
  std::future<void> fallback_;  // the move to the fallback driver, when one is under way
};

}  // namespace fw
