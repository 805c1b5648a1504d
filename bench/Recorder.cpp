/*
 * Runs parecord as a child process and reads its raw output on a thread that appends samples and
 * time-stamped chunks under mutex_. The waiting methods sleep on arrived_ and test those chunks
 * again after each arrival, so a frame number can be turned into an arrival time. When the stream
 * ends, ended_ wakes every waiter rather than leaving it to its deadline.
 */
#include "Recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bench {

Recorder::Recorder(const char* sink) {
  const std::string device = std::string("--device=") + sink + ".monitor";
  const char* argv[] = {"parecord",          device.c_str(), "--raw",
                        "--format=s16le",    "--rate=44100", "--channels=2",
                        "--latency-msec=20", nullptr};
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for parecord");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot fork for parecord");
  if (pid_ == 0) {
    dup2(pipe[1], STDOUT_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  // With the parent's write end closed, parecord's exit brings end of file, which is what ends
  // Read.
  close(pipe[1]);
  output_ = pipe[0];
  reader_ = std::thread([this] { Read(); });
}

Recorder::~Recorder() {
  // The order matters: parecord's death ends the reader's blocking read, join then returns, and
  // only then is the descriptor closed, when no thread uses it.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  reader_.join();
  close(output_);
}

void Recorder::Read() {
  std::vector<char> buffer(1 << 16);
  std::vector<char> partial;  // the bytes of a frame split between reads
  for (;;) {
    const ssize_t n = read(output_, buffer.data(), buffer.size());
    // Stamped before the lock is taken, so waiting for the mutex does not count as lateness.
    const Clock::time_point at = Clock::now();
    if (n <= 0) break;
    partial.insert(partial.end(), buffer.begin(), buffer.begin() + n);
    // A frame is two 16-bit samples, 4 bytes: 4098 bytes give 1024 frames and leave 2 bytes for
    // the next read.
    const size_t frames = partial.size() / 4;
    std::lock_guard lock(mutex_);
    Chunk chunk{at, static_cast<long long>(samples_.size() / 2 + frames)};
    for (size_t i = 0; i < frames * 2; ++i) {
      std::int16_t sample;
      std::copy_n(partial.data() + i * 2, 2, reinterpret_cast<char*>(&sample));
      samples_.push_back(sample);
      chunk.sound = chunk.sound || sample != 0;
    }
    partial.erase(partial.begin(), partial.begin() + static_cast<long>(frames * 4));
    chunks_.push_back(chunk);
    arrived_.notify_all();
  }
  std::lock_guard lock(mutex_);
  ended_ = true;
  arrived_.notify_all();
}

bool Recorder::AwaitSteady(Clock::duration steady, Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The predicate also turns true when the recording ends, so ended_ is checked again to report
  // that as failure.
  return arrived_.wait_until(lock, deadline, [&] {
    return ended_ || (!chunks_.empty() && chunks_.back().at - chunks_.front().at >= steady);
  }) && !ended_;
}

bool Recorder::AwaitSilence(Clock::duration quiet, Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_until(lock, deadline, [&] {
    if (ended_ || chunks_.empty()) return ended_;
    const Clock::time_point last = chunks_.back().at;
    // Walks back from the newest chunk: a sounding one met before quiet is covered fails the test.
    // Time runs between arrivals, not up to now, so a stalled stream does not pass for silence.
    for (auto chunk = chunks_.rbegin(); chunk != chunks_.rend(); ++chunk) {
      if (chunk->sound) return false;
      if (last - chunk->at >= quiet) return true;
    }
    return false;
  }) && !ended_;
}

// The caller must hold mutex_.
size_t Recorder::After(Clock::time_point after) const {
  return static_cast<size_t>(
      std::find_if(chunks_.begin(), chunks_.end(), [&](const Chunk& c) { return c.at > after; }) -
      chunks_.begin());
}

// Finds the first non-zero frame, then steps back lead frames to the chunk holding the sound's
// start. With chunks ending at 1000, 2000 and 3000, a sound at frame 2100 and a lead of 300 begin
// at 1800, so the second chunk's arrival is returned, if it came after the given moment.
std::optional<Recorder::Sound> Recorder::FirstSound(Clock::time_point after, long lead,
                                                    Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  size_t first = 0, heard = 0;
  const bool found = arrived_.wait_until(lock, deadline, [&] {
    first = After(after);
    heard = first;
    while (heard < chunks_.size() && !chunks_[heard].sound) ++heard;
    return ended_ || heard < chunks_.size();
  });
  if (!found || heard >= chunks_.size()) return std::nullopt;
  const long long begin = heard == 0 ? 0 : chunks_[heard - 1].end;
  long long frame = begin;
  while (samples_[frame * 2] == 0 && samples_[frame * 2 + 1] == 0) ++frame;
  // The chunk holding the sound's own first frame, though it cannot have come before the Play.
  size_t chunk = heard;
  while (chunk > first && chunks_[chunk - 1].end > frame - lead) --chunk;
  const long long chunkBegin = chunk == 0 ? 0 : chunks_[chunk - 1].end;
  return Sound{chunks_[chunk].at,
               1000.0 * static_cast<double>(chunks_[chunk].end - chunkBegin) / kRate};
}

double Recorder::ClockSpreadMs() const {
  std::lock_guard lock(mutex_);
  // The first chunks come while the recording settles; the clock is fitted a second at a time,
  // as a server may drop or repeat frames now and then.
  constexpr size_t kSettle = 25, kWindow = 50;
  std::vector<double> spreads;
  // Fewer than 75 chunks leave no full window and give 0; a final partial window is dropped.
  for (size_t from = kSettle; from + kWindow <= chunks_.size(); from += kWindow) {
    std::vector<double> offsets;
    for (size_t i = from; i < from + kWindow; ++i)
      offsets.push_back(
          std::chrono::duration<double, std::milli>(chunks_[i].at.time_since_epoch()).count() -
          1000.0 * static_cast<double>(chunks_[i].end) / kRate);
    std::sort(offsets.begin(), offsets.end());
    // Of 50 sorted offsets, this is entry 45 less the smallest, so the few latest arrivals do not
    // set the spread.
    spreads.push_back(offsets[kWindow * 9 / 10] - offsets.front());
  }
  if (spreads.empty()) return 0;
  std::sort(spreads.begin(), spreads.end());
  return spreads[spreads.size() / 2];
}

}  // namespace bench
