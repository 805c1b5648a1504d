#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "sound/Mixer.h"
#include "sound/SoundOutput.h"

namespace fw {

// Plays the mixer's sounds on a thread of its own. The output is open only while something
// sounds, and for `linger` after, so that cues close together share it; between cues the thread
// sleeps without a timeout and no output is open. Starting a sound never waits for the output:
// opening it, and failing to, and reading a sound's file, happen on the thread. When there is no
// output, or it fails, or anything on the thread throws, the sounds playing then go unheard, and
// the next one tries afresh. Going away waits for the thread only a moment: one still inside a
// sound library then (a server that stopped answering, a cookie that blocks) is left to end with
// the process.
class Playback {
 public:
  Playback(SoundOutputOpener open, std::chrono::milliseconds linger);
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Never throws: a sound that cannot start goes unheard.
  void Start(const void* key, Mixer::Sound sound) noexcept;
  void Stop(const void* key);

 private:
  // What the thread uses: shared with it, since it may outlive the rest of us.
  struct State {
    State(SoundOutputOpener open, std::chrono::milliseconds linger)
        : open(std::move(open)), linger(linger) {}

    const SoundOutputOpener open;
    const std::chrono::milliseconds linger;
    std::mutex mutex;
    std::condition_variable wake;
    Mixer mixer;
    bool stopping = false;
    bool ended = false;  // the thread has nothing more to do
  };

  static void Run(const std::shared_ptr<State>& state);
  // Reads the samples of the sounds started and not read yet, without the lock: a file may be
  // slow, and starting a sound never waits.
  static void ReadSounds(State& state, std::unique_lock<std::mutex>& lock);
  // Opens the output and feeds it until the sounds and the linger after them are over; with no
  // output, the sounds among the mixer's first `starts` go unheard.
  static void Play(State& state, std::unique_lock<std::mutex>& lock, std::uint64_t starts);
  static void Feed(State& state, SoundOutput& output, std::unique_lock<std::mutex>& lock);

  const std::shared_ptr<State> state_;
  std::thread thread_;  // started by the first sound
};

}  // namespace fw
