#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// What reached the null sink, recorded from its monitor by parecord (16-bit stereo at 44.1 kHz),
// each chunk stamped with the moment it arrived here: the clock that ties the recording's frames
// to the benchmark's own.
class Recorder {
 public:
  static constexpr int kRate = 44100;

  // Starts recording the monitor of the sink named `sink` of the server the environment names.
  explicit Recorder(const char* sink);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Waits until chunks have come in steadily for `steady`; false if that takes past `deadline`.
  bool AwaitSteady(Clock::duration steady, Clock::time_point deadline);
  // Waits until nothing but silence has come in for `quiet`; false past `deadline`.
  bool AwaitSilence(Clock::duration quiet, Clock::time_point deadline);

  struct Sound {
    Clock::time_point at;  // when the chunk holding the frame arrived
    double chunkMs = 0;    // that chunk's length
  };
  // The first sound in chunks that arrived after `after`, moved back by `lead` frames (silence the
  // sound itself starts with): the chunk that holds the sound's first frame. Nothing past
  // `deadline`.
  std::optional<Sound> FirstSound(Clock::time_point after, long lead, Clock::time_point deadline);

  // How far the chunks' arrivals stray above a perfect clock of the frames they end with (90th
  // percentile, the median over one-second windows): how much later than it could have, the
  // recorder got the data.
  double ClockSpreadMs() const;

 private:
  struct Chunk {
    Clock::time_point at;
    long long end = 0;  // frames recorded up to and including this chunk
    bool sound = false;
  };
  void Read();
  // The first chunk that arrived after `after`; chunks_.size() if none.
  size_t After(Clock::time_point after) const;

  pid_t pid_ = -1;
  int output_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Chunk> chunks_;
  std::vector<std::int16_t> samples_;  // interleaved left, right
  bool ended_ = false;
};

}  // namespace bench
