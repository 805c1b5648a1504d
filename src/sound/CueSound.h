#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace fw {

// A cue's samples in the output's format. Those of a file are read the first time the cue plays,
// on the sound thread: start-up holds no sound it plays only later, and a slow file never stops
// the windows. Used by one thread at a time: made by one, then read and played by the sound
// thread.
class CueSound {
 public:
  using Reader = std::function<std::vector<std::int16_t>()>;

  explicit CueSound(std::vector<std::int16_t> samples) : samples_(std::move(samples)) {}
  explicit CueSound(Reader read) : read_(std::move(read)) {}
  CueSound(const CueSound&) = delete;
  CueSound& operator=(const CueSound&) = delete;

  bool IsRead() const { return !read_; }
  // Reads the samples if they are not yet: what of them can be read, none if reading fails.
  void Read() noexcept;
  // Empty until read.
  const std::vector<std::int16_t>& Samples() const { return samples_; }

 private:
  std::vector<std::int16_t> samples_;
  Reader read_;  // let go once it has read
};

}  // namespace fw
