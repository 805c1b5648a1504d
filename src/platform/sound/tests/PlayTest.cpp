/*
 * Plays real cue files through the SDL media system and asks SDL_mixer how many channels are
 * sounding. The environment picks the audio driver, so it has to be set before a system is
 * constructed. Further tests listen to the mixed stream through an observer, and build systems on
 * a driver name that does not exist to see what they fall back to.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "files/ScopedEnv.h"
#include "platform/sound/SdlMediaSystem.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

std::string Cue(const char* name) { return (fs::path(FW_SOUNDS_DIR) / name).string(); }

// On "dummy" the mixer runs in real time into nothing, so what is playing can be asked of it.
class Play : public testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the driver is chosen before the
  // system starts, and the devices close before the system does.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  SdlMediaSystem system_;
  std::unique_ptr<MediaDevice> alarm_ = system_.Open(Cue("floor3.wav"));
  std::unique_ptr<MediaDevice> blast_ = system_.Open(Cue("expmedium2.wav"));
};

TEST_F(Play, ReturnsWhileTheCueIsStillSounding) {
  alarm_->Play();
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(Play, CuesOverlapAndAReplayRestartsInsteadOfDoubling) {
  alarm_->Play();
  blast_->Play();
  EXPECT_EQ(Mix_Playing(-1), 2);
  alarm_->Play();
  alarm_->Play();
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(Play, MoreCuesThanChannelsAllSound) {
  std::vector<std::unique_ptr<MediaDevice>> devices;
  // Asked for -1 channels, SDL_mixer changes nothing and returns the current number, so this is
  // four cues more than there are channels at the start.
  const int count = Mix_AllocateChannels(-1) + 4;
  for (int i = 0; i < count; ++i) devices.push_back(system_.Open(Cue("50x50.wav")));
  for (auto& device : devices) device->Play();
  EXPECT_EQ(Mix_Playing(-1), count);
}

TEST_F(Play, ClosingADeviceStopsItsSound) {
  alarm_->Play();
  blast_->Play();
  alarm_.reset();
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(Play, TheObserverSeesTheCueGoOut) {
  std::mutex mutex;
  std::condition_variable heard;
  bool sound = false;
  // The observer is called from the mixing thread, hence the mutex around the flag. One nonzero
  // byte is enough to count as sound.
  system_.SetPostMixObserver([&](const std::uint8_t* samples, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      if (samples[i] != 0) {
        std::lock_guard lock(mutex);
        sound = true;
        heard.notify_one();
        return;
      }
    }
  });
  blast_->Play();
  {
    std::unique_lock lock(mutex);
    // The predicate covers a cue heard before the wait begins. A timeout is not checked here: it
    // leaves the flag false, and the last expectation fails.
    heard.wait_for(lock, std::chrono::seconds(10), [&] { return sound; });
  }
  // The observer holds references to this test's locals, so it is taken out before they are
  // destroyed.
  system_.SetPostMixObserver({});
  EXPECT_TRUE(sound);
}

// The mixer keeps its post-mix hook across a close and a reopen.
TEST(PlayAfterReopen, AClosedSystemLeavesNoObserverBehind) {
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  std::atomic<int> calls = 0;
  {
    SdlMediaSystem first;
    first.SetPostMixObserver([&](const std::uint8_t*, int) { ++calls; });
  }
  // Read once the first system is gone, so calls made during its life do not count; a rise after
  // this could only come from its observer.
  const int before = calls;
  SdlMediaSystem second;
  auto alarm = second.Open(Cue("floor3.wav"));
  alarm->Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(calls, before);
}

TEST(PlayWithoutOutput, AnUnavailableDriverFallsBackToDummyAndLeavesNoHint) {
  ScopedEnv driver{"SDL_AUDIODRIVER", "nonexistent"};
  {
    SdlMediaSystem system;
    EXPECT_EQ(system.Driver(), "dummy");
  }
  // SDL_GetHint falls back to the environment variable of the same name, so an overriding hint
  // left at "dummy" would show here.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "nonexistent");
}

TEST(PlayWithoutOutput, SilentModeDecodesAndPlaysNothing) {
  ScopedEnv driver{"SDL_AUDIODRIVER", "nonexistent"};
  SdlMediaSystem system("nonexistent");
  ASSERT_EQ(system.Driver(), "");
  auto alarm = system.Open(Cue("floor3.wav"));
  ASSERT_NE(alarm, nullptr);
  EXPECT_NO_THROW(alarm->Play());
  EXPECT_NO_THROW(alarm->Play());
  // Nothing can play: the mixer was never opened (asking it about channels now would be unsafe).
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace fw::test
