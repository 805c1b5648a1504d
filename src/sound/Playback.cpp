#include "sound/Playback.h"

#include <algorithm>
#include <vector>

#include "sound/DecodedWave.h"

namespace fw {
namespace {

// The most mixed ahead at once, more than an output asks for when it starts: what it asks for
// beyond that waits for the next round.
constexpr std::size_t kMostFrames = kOutputRate / 4;

// How long going away waits for the thread: longer than a round on a live output (a tenth of a
// second), short enough that the end is prompt.
constexpr std::chrono::milliseconds kMostEndWait{250};

}  // namespace

Playback::Playback(SoundOutputOpener open, std::chrono::milliseconds linger)
    : state_(std::make_shared<State>(std::move(open), linger)) {}

Playback::~Playback() {
  std::unique_lock lock(state_->mutex);
  state_->stopping = true;
  state_->wake.notify_all();
  if (!thread_.joinable()) return;
  const bool ended = state_->wake.wait_for(lock, kMostEndWait, [&] { return state_->ended; });
  lock.unlock();
  if (ended) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

void Playback::Start(const void* key, Mixer::Sound sound) noexcept {
  try {
    std::lock_guard lock(state_->mutex);
    state_->mixer.Start(key, std::move(sound));
    if (!thread_.joinable()) thread_ = std::thread(&Playback::Run, state_);
    state_->wake.notify_all();
  } catch (...) {
    // No thread to play on (too many processes), or no memory: the sound goes unheard.
    std::lock_guard lock(state_->mutex);
    state_->mixer.StopAll();
  }
}

void Playback::Stop(const void* key) {
  std::lock_guard lock(state_->mutex);
  state_->mixer.Stop(key);
}

void Playback::Run(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->wake.wait(lock, [&] { return state->stopping || !state->mixer.Idle(); });
    if (state->stopping) break;
    const std::uint64_t starts = state->mixer.Starts();
    try {
      Play(*state, lock, starts);
    } catch (...) {
      // A failure to play is silent, whatever it was; those who came after get a try of their own.
      if (!lock.owns_lock()) lock.lock();
      state->mixer.StopStartedBefore(starts);
    }
  }
  state->ended = true;
  state->wake.notify_all();
}

void Playback::ReadSounds(State& state, std::unique_lock<std::mutex>& lock) {
  const std::vector<Mixer::Sound> unread = state.mixer.Unread();
  if (unread.empty()) return;
  lock.unlock();
  for (const Mixer::Sound& sound : unread) sound->Read();
  lock.lock();
}

// The sounds are read once an output is open (Feed reads them before it mixes): with no output
// to play on, their samples would be read for nothing.
void Playback::Play(State& state, std::unique_lock<std::mutex>& lock, std::uint64_t starts) {
  lock.unlock();
  std::unique_ptr<SoundOutput> output = state.open();
  lock.lock();
  if (!output) {
    // Those who came while it tried get a try of their own.
    state.mixer.StopStartedBefore(starts);
    return;
  }
  Feed(state, *output, lock);
  state.mixer.StopAll();
  lock.unlock();
  output.reset();
  lock.lock();
}

void Playback::Feed(State& state, SoundOutput& output, std::unique_lock<std::mutex>& lock) {
  std::vector<std::int16_t> mix;
  for (;;) {
    if (state.mixer.Idle() && !state.wake.wait_for(lock, state.linger, [&] {
          return state.stopping || !state.mixer.Idle();
        })) {
      return;
    }
    if (state.stopping) return;
    lock.unlock();
    const std::size_t frames = std::min(output.Ready(), kMostFrames);
    lock.lock();
    if (frames == 0 || state.stopping) return;
    ReadSounds(state, lock);
    if (state.stopping) return;
    mix.resize(frames * kOutputChannels);
    state.mixer.Mix(mix);
    lock.unlock();
    const bool written = output.Write(mix);
    lock.lock();
    if (!written) return;
  }
}

}  // namespace fw
