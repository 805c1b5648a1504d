/*
 * Checks mixing sample by sample without a sound device: sounds made in memory are started under a
 * key, and Next pulls interleaved stereo frames to compare. Each pull goes on where the last one
 * ended, so the order of Start, Next and Stop calls is part of what is expected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "sound/Mixer.h"

namespace fw::test {
namespace {

using Samples = std::vector<std::int16_t>;

Mixer::Sound Sound(Samples samples) { return std::make_shared<CueSound>(std::move(samples)); }

// Mixes `frames` stereo frames.
Samples Next(Mixer& mixer, std::size_t frames) {
  // The filler 123 proves that Mix writes the whole buffer: a sample it left alone would show up
  // where silence is expected.
  Samples out(2 * frames, 123);
  mixer.Mix(out);
  return out;
}

const int kA = 0, kB = 0;  // two cues' keys: their addresses

TEST(Mixer, SoundsAddUpClippedAndSilenceFollowsTheirEnd) {
  Mixer mixer;
  mixer.Start(&kA, Sound({1000, -1000, 30000, -30000, 5, 6}));
  mixer.Start(&kB, Sound({1, 2, 30000, -30000}));
  // 30000 + 30000 = 60000 must clip to 32767; wrapping in 16 bits would give -5536.
  EXPECT_EQ(Next(mixer, 2), (Samples{1001, -998, 32767, -32768}));
  EXPECT_FALSE(mixer.Idle());
  EXPECT_EQ(Next(mixer, 2), (Samples{5, 6, 0, 0}));
  EXPECT_TRUE(mixer.Idle());
  EXPECT_EQ(Next(mixer, 1), (Samples{0, 0}));
}

TEST(Mixer, ASoundStartedAgainStartsOverInsteadOfDoubling) {
  Mixer mixer;
  mixer.Start(&kA, Sound({10, 10, 20, 20, 30, 30}));
  EXPECT_EQ(Next(mixer, 2), (Samples{10, 10, 20, 20}));
  mixer.Start(&kA, Sound({10, 10, 20, 20, 30, 30}));
  // Had the first run kept playing, its last frame would be added to the new first one: 30 + 10 =
  // 40.
  EXPECT_EQ(Next(mixer, 3), (Samples{10, 10, 20, 20, 30, 30}));
  EXPECT_TRUE(mixer.Idle());
}

TEST(Mixer, StoppingOneSoundLeavesTheOthersPlaying) {
  Mixer mixer;
  mixer.Start(&kA, Sound({1, 1, 1, 1}));
  mixer.Start(&kB, Sound({2, 2, 2, 2}));
  EXPECT_EQ(Next(mixer, 1), (Samples{3, 3}));
  mixer.Stop(&kA);
  EXPECT_EQ(Next(mixer, 1), (Samples{2, 2}));
  mixer.StopAll();
  EXPECT_TRUE(mixer.Idle());
  EXPECT_EQ(Next(mixer, 1), (Samples{0, 0}));
}

TEST(Mixer, WhatStartedBeforeAMomentCanBeStoppedAlone) {
  Mixer mixer;
  mixer.Start(&kA, Sound({1, 1}));
  const std::uint64_t moment = mixer.Starts();
  mixer.Start(&kB, Sound({2, 2}));
  mixer.StopStartedBefore(moment);
  EXPECT_EQ(Next(mixer, 1), (Samples{2, 2}));
  mixer.Start(&kA, Sound({1, 1}));
  // The same moment spares kA now, because its restart came after the moment was taken.
  mixer.StopStartedBefore(moment);
  EXPECT_EQ(Next(mixer, 1), (Samples{1, 1})) << "a restart is a start of its own";
}

// A sound whose file is not read yet waits, silent, while others play, then plays from its
// start; one whose reading fails is silent and ends.
TEST(Mixer, ASoundNotReadYetWaitsThenPlaysFromItsStart) {
  Mixer mixer;
  const auto late = std::make_shared<CueSound>([] { return Samples{7, 7, 8, 8}; });
  const auto broken = std::make_shared<CueSound>([]() -> Samples { throw std::runtime_error(""); });
  mixer.Start(&kA, late);
  mixer.Start(&kB, Sound({1, 1}));
  EXPECT_EQ(mixer.Unread(), std::vector<Mixer::Sound>{late});
  EXPECT_EQ(Next(mixer, 1), (Samples{1, 1}));
  EXPECT_FALSE(mixer.Idle());
  late->Read();
  EXPECT_TRUE(mixer.Unread().empty());
  // The frame mixed while it waited used up none of it: 7, 7 still comes first.
  EXPECT_EQ(Next(mixer, 2), (Samples{7, 7, 8, 8}));
  EXPECT_TRUE(mixer.Idle());
  mixer.Start(&kB, broken);
  // The loader's exception must stay inside Read, and the sound still counts as read, with nothing
  // to play.
  broken->Read();
  EXPECT_TRUE(broken->IsRead());
  EXPECT_EQ(Next(mixer, 1), (Samples{0, 0}));
  EXPECT_TRUE(mixer.Idle());
}

}  // namespace
}  // namespace fw::test
