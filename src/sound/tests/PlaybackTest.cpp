#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "sound/Playback.h"

namespace fw::test {
namespace {

using namespace std::chrono_literals;
using Samples = std::vector<std::int16_t>;

// What the fake outputs saw: each takes 10 ms a round, at once, and fails after `rounds` rounds
// when that is set. The test waits for what it expects, never for a time.
class Device {
 public:
  // An opener whose outputs report here; an output for each call while `available` says so.
  SoundOutputOpener Opener() {
    return [this]() -> std::unique_ptr<SoundOutput> {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !holdOpening; });
      ++attempts_;
      changed_.notify_all();
      if (!available) return nullptr;
      ++opens_;
      return std::make_unique<Fake>(*this);
    };
  }

  // Waits until `what` holds of this device (under its lock); false after a long while.
  template <class What>
  bool Await(What what) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 20s, [&] { return what(*this); });
  }

  // Changes the device under its lock, as the outputs see it.
  template <class How>
  void Change(How how) {
    std::lock_guard lock(mutex_);
    how(*this);
    changed_.notify_all();
  }

  bool available = true;
  bool holdOpening = false;  // opening waits while this is set
  int failAfterRounds = -1;

  int attempts_ = 0, opens_ = 0, closes_ = 0;
  Samples written_;

 private:
  class Fake final : public SoundOutput {
   public:
    explicit Fake(Device& device) : device_(device) {}
    ~Fake() override {
      std::lock_guard lock(device_.mutex_);
      ++device_.closes_;
      device_.changed_.notify_all();
    }
    std::size_t Ready() override { return 441; }
    bool Write(std::span<const std::int16_t> samples) override {
      std::lock_guard lock(device_.mutex_);
      if (device_.failAfterRounds >= 0 && rounds_++ >= device_.failAfterRounds) return false;
      device_.written_.insert(device_.written_.end(), samples.begin(), samples.end());
      device_.changed_.notify_all();
      return true;
    }

   private:
    Device& device_;
    int rounds_ = 0;
  };

  std::mutex mutex_;
  std::condition_variable changed_;
};

Mixer::Sound Ramp(std::size_t frames, std::int16_t from) {
  Samples samples(2 * frames);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(from + static_cast<std::int16_t>(i));
  return std::make_shared<CueSound>(std::move(samples));
}

bool Holds(const Samples& written, std::size_t at, const Samples& cue) {
  return written.size() >= at + cue.size() &&
         std::equal(cue.begin(), cue.end(), written.begin() + static_cast<std::ptrdiff_t>(at));
}

const int kAlarm = 0, kBlast = 0;

// A cue's file is read on the thread once an output is open for it: starting the cue does not
// wait for the reading, the cue goes out whole once it is read, and with no output to play on
// the file is never read.
TEST(Playback, ACueIsReadOnTheThreadOnceAnOutputIsOpen) {
  Device device;
  Playback playback(device.Opener(), 0ms);
  const Samples cue = Ramp(300, 1)->Samples();
  std::promise<void> entered, release;
  auto released = release.get_future();
  int opensWhenRead = -1;
  const auto sound = std::make_shared<CueSound>([&] {
    device.Change([&](Device& d) { opensWhenRead = d.opens_; });
    entered.set_value();
    released.wait();
    return cue;
  });
  auto started = std::async(std::launch::async, [&] { playback.Start(&kAlarm, sound); });
  ASSERT_EQ(entered.get_future().wait_for(20s), std::future_status::ready);
  EXPECT_EQ(started.wait_for(20s), std::future_status::ready) << "Start waited for the file";
  EXPECT_EQ(opensWhenRead, 1) << "the sound was read before an output opened";
  release.set_value();
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 1; }));
  EXPECT_TRUE(Holds(device.written_, 0, cue));

  Device none;
  none.available = false;
  Playback silent(none.Opener(), 0ms);
  std::atomic<int> reads{0};
  silent.Start(&kAlarm, std::make_shared<CueSound>([&] {
    ++reads;
    return cue;
  }));
  ASSERT_TRUE(none.Await([](Device& d) { return d.attempts_ == 1; }));
  EXPECT_EQ(reads, 0) << "read with no output to play on";
}

TEST(Playback, NoThreadAndNoOutputBeforeTheFirstCue) {
  Device device;
  { Playback playback(device.Opener(), 0ms); }
  EXPECT_EQ(device.attempts_, 0);
}

TEST(Playback, ACueGoesOutWholeThenSilenceAndTheOutputCloses) {
  Device device;
  Playback playback(device.Opener(), 0ms);
  const Mixer::Sound alarm = Ramp(1000, 1);
  playback.Start(&kAlarm, alarm);
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 1; }));
  EXPECT_EQ(device.opens_, 1);
  EXPECT_TRUE(Holds(device.written_, 0, alarm->Samples()));
  // The rest of the last round is silence.
  EXPECT_EQ(device.written_.size() % (2 * 441), 0u);
  EXPECT_TRUE(
      std::all_of(device.written_.begin() + static_cast<std::ptrdiff_t>(alarm->Samples().size()),
                  device.written_.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(Playback, CuesThatOverlapAreMixedIntoOneStream) {
  Device device;
  Playback playback(device.Opener(), 0ms);
  // Both start before the output takes anything: else the first may be over before the second.
  device.Change([](Device& d) { d.holdOpening = true; });
  playback.Start(&kAlarm, std::make_shared<CueSound>(Samples{100, 200, 300, 400}));
  playback.Start(&kBlast, std::make_shared<CueSound>(Samples{1, 2}));
  device.Change([](Device& d) { d.holdOpening = false; });
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 1; }));
  EXPECT_TRUE(Holds(device.written_, 0, {101, 202, 300, 400}));
  EXPECT_EQ(device.opens_, 1);
}

TEST(Playback, ACueWithinTheLingerSharesTheOpenOutput) {
  Device device;
  {
    Playback playback(device.Opener(), 1h);
    const Mixer::Sound alarm = Ramp(500, 1), blast = Ramp(500, 1000);
    playback.Start(&kAlarm, alarm);
    ASSERT_TRUE(
        device.Await([&](Device& d) { return d.written_.size() >= alarm->Samples().size(); }));
    playback.Start(&kBlast, blast);
    ASSERT_TRUE(device.Await([&](Device& d) {
      return std::search(d.written_.begin(), d.written_.end(), blast->Samples().begin(),
                         blast->Samples().end()) != d.written_.end();
    }));
    EXPECT_EQ(device.opens_, 1);
    EXPECT_EQ(device.closes_, 0);
  }  // even lingering, going away closes the output
  EXPECT_EQ(device.closes_, 1);
}

TEST(Playback, ACueAfterTheLingerOpensTheOutputAnew) {
  Device device;
  Playback playback(device.Opener(), 0ms);
  playback.Start(&kAlarm, Ramp(100, 1));
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 1; }));
  playback.Start(&kAlarm, Ramp(100, 1));
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 2; }));
  EXPECT_EQ(device.opens_, 2);
}

// No output: the cue goes unheard, and is not played late when an output comes.
TEST(Playback, WithoutAnOutputACueGoesUnheardAndTheNextTriesAgain) {
  Device device;
  device.available = false;
  Playback playback(device.Opener(), 0ms);
  playback.Start(&kAlarm, Ramp(100, 1));
  ASSERT_TRUE(device.Await([](Device& d) { return d.attempts_ == 1; }));
  device.Change([](Device& d) { d.available = true; });
  const Mixer::Sound blast = Ramp(100, 5000);
  playback.Start(&kBlast, blast);
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 1; }));
  EXPECT_EQ(device.attempts_, 2);
  EXPECT_TRUE(Holds(device.written_, 0, blast->Samples()));
}

// An output that fails mid-cue (its server gone): the rest of that cue is dropped, and the next
// cue opens an output of its own and plays from its start.
TEST(Playback, AnOutputThatFailsSilencesItsCueAndTheNextCueOpensAnother) {
  Device device;
  device.failAfterRounds = 1;
  Playback playback(device.Opener(), 0ms);
  const Mixer::Sound alarm = Ramp(2000, 1);
  playback.Start(&kAlarm, alarm);
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 1; }));
  EXPECT_EQ(device.written_.size(), 2u * 441);
  device.Change([](Device& d) {
    d.failAfterRounds = -1;
    d.written_.clear();
  });
  const Mixer::Sound blast = Ramp(100, 7000);
  playback.Start(&kBlast, blast);
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 2; }));
  EXPECT_TRUE(Holds(device.written_, 0, blast->Samples()));
  EXPECT_EQ(device.written_.size(), 2u * 441) << "the failed cue came back";
}

// Anything the opener throws on the thread (a directory walk that fails, memory that runs out)
// silences the cue it was for, and the next cue plays.
TEST(Playback, AnExceptionOnTheThreadSilencesItsCueAndTheNextCuePlays) {
  Device device;
  const SoundOutputOpener opener = device.Opener();
  bool thrown = false;  // only on the thread
  Playback playback(
      [&]() -> std::unique_ptr<SoundOutput> {
        std::unique_ptr<SoundOutput> output = opener();
        if (!std::exchange(thrown, true)) throw std::filesystem::filesystem_error("walk", {});
        return output;
      },
      0ms);
  playback.Start(&kAlarm, Ramp(100, 1));
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 1; }));
  const Mixer::Sound blast = Ramp(100, 5000);
  playback.Start(&kBlast, blast);
  ASSERT_TRUE(device.Await([](Device& d) { return d.closes_ == 2; }));
  EXPECT_TRUE(Holds(device.written_, 0, blast->Samples()));
}

// An output stuck inside its library (a server that stopped answering, a cookie that blocks):
// going away does not wait for it, and the thread, let go, ends when the library lets it.
TEST(Playback, GoingAwayDoesNotWaitForAnOutputThatNeverAnswers) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, open = false, closed = false;
  };
  class Stuck final : public SoundOutput {
   public:
    explicit Stuck(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~Stuck() override {
      std::lock_guard lock(gate_->mutex);
      gate_->closed = true;
      gate_->changed.notify_all();
    }
    std::size_t Ready() override {
      std::unique_lock lock(gate_->mutex);
      gate_->entered = true;
      gate_->changed.notify_all();
      gate_->changed.wait(lock, [&] { return gate_->open; });
      return 0;
    }
    bool Write(std::span<const std::int16_t>) override { return false; }

   private:
    const std::shared_ptr<Gate> gate_;
  };
  const auto gate = std::make_shared<Gate>();
  auto playback = std::make_unique<Playback>(
      [gate]() -> std::unique_ptr<SoundOutput> { return std::make_unique<Stuck>(gate); }, 0ms);
  playback->Start(&kAlarm, Ramp(100, 1));
  {
    std::unique_lock lock(gate->mutex);
    ASSERT_TRUE(gate->changed.wait_for(lock, 20s, [&] { return gate->entered; }));
  }
  auto gone = std::async(std::launch::async, [&] { playback.reset(); });
  const bool prompt = gone.wait_for(20s) == std::future_status::ready;
  std::unique_lock lock(gate->mutex);
  gate->open = true;
  gate->changed.notify_all();
  EXPECT_TRUE(prompt) << "going away waited for the output";
  EXPECT_TRUE(gate->changed.wait_for(lock, 20s, [&] { return gate->closed; }))
      << "the thread let go never ended";
}

}  // namespace
}  // namespace fw::test
