#include "platform/sound/Playback.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/sound/DecodedWave.h"

namespace fw {
namespace {

// The most mixed ahead at once, more than an output asks for when it starts: what it asks for
// beyond that waits for the next round.
constexpr std::size_t kMostFrames = kOutputRate / 4;

}  // namespace

Playback::Playback(OutputOpener open, std::chrono::milliseconds linger)
    : open_(std::move(open)), linger_(linger) {}

Playback::~Playback() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void Playback::Start(const void* key, Mixer::Samples samples) {
  std::lock_guard lock(mutex_);
  mixer_.Start(key, std::move(samples));
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread(&Playback::Run, this);
    } catch (const std::system_error&) {
      mixer_.StopAll();  // no thread to play on: the sound goes unheard
      return;
    }
  }
  wake_.notify_one();
}

void Playback::Stop(const void* key) {
  std::lock_guard lock(mutex_);
  mixer_.Stop(key);
}

void Playback::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !mixer_.Idle(); });
    if (stopping_) return;
    const std::uint64_t starts = mixer_.Starts();
    lock.unlock();
    std::unique_ptr<Output> output = open_();
    lock.lock();
    if (!output) {
      // Those who came while it tried get a try of their own.
      mixer_.StopStartedBefore(starts);
      continue;
    }
    Feed(*output, lock);
    mixer_.StopAll();
    lock.unlock();
    output.reset();
    lock.lock();
  }
}

void Playback::Feed(Output& output, std::unique_lock<std::mutex>& lock) {
  std::vector<std::int16_t> mix;
  for (;;) {
    if (mixer_.Idle() &&
        !wake_.wait_for(lock, linger_, [&] { return stopping_ || !mixer_.Idle(); })) {
      return;
    }
    if (stopping_) return;
    lock.unlock();
    const std::size_t frames = std::min(output.Ready(), kMostFrames);
    lock.lock();
    if (frames == 0 || stopping_) return;
    mix.resize(frames * kOutputChannels);
    mixer_.Mix(mix);
    lock.unlock();
    const bool written = output.Write(mix);
    lock.lock();
    if (!written) return;
  }
}

}  // namespace fw
