#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/CueSound.h"

namespace fw {

// Adds up the sounds that are playing, in the output's format. A sound started again while it
// plays starts over from its beginning instead of doubling itself. Not thread-safe: Playback
// guards it.
class Mixer {
 public:
  using Sound = std::shared_ptr<CueSound>;

  // Starts (or restarts) the sound known by `key`.
  void Start(const void* key, Sound sound);
  void Stop(const void* key);
  void StopAll() { voices_.clear(); }
  // Every start so far has a number below this: what started before a moment can be told from
  // what started after it.
  std::uint64_t Starts() const { return starts_; }
  // Stops the sounds started (or last restarted) before the count of starts was `starts`.
  void StopStartedBefore(std::uint64_t starts);
  bool Idle() const { return voices_.empty(); }
  // The sounds started whose samples are not read yet: they wait, silent, until they are.
  std::vector<Sound> Unread() const;

  // Fills `out` (interleaved stereo) with the sum of what plays, clipped to 16 bits, and moves
  // on by as many frames; a sound that ends stops, one not read yet waits.
  void Mix(std::span<std::int16_t> out);

 private:
  struct Voice {
    const void* key;
    Sound sound;
    std::uint64_t start;
    std::size_t next = 0;  // index of the next sample to play
  };
  std::vector<Voice> voices_;
  std::uint64_t starts_ = 0;
};

}  // namespace fw
