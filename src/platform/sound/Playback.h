#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sound/Mixer.h"
#include "platform/sound/Output.h"

namespace fw {

// Plays the mixer's sounds on a thread of its own. The output is open only while something
// sounds, and for `linger` after, so that cues close together share it; between cues the thread
// sleeps without a timeout and no output is open. Starting a sound never waits for the output:
// opening it, and failing to, happen on the thread. When there is no output, or it fails, the
// sounds playing then go unheard, and the next one tries afresh.
class Playback {
 public:
  Playback(OutputOpener open, std::chrono::milliseconds linger);
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  void Start(const void* key, Mixer::Samples samples);
  void Stop(const void* key);

 private:
  void Run();
  // Feeds the output until the sounds and the linger after them are over, or it fails.
  void Feed(Output& output, std::unique_lock<std::mutex>& lock);

  const OutputOpener open_;
  const std::chrono::milliseconds linger_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Mixer mixer_;
  bool stopping_ = false;
  std::thread thread_;  // started by the first sound
};

}  // namespace fw
