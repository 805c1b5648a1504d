#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace fw {

// An open sound output that takes the output's format (see DecodedWave.h).
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Waits until the output takes more and returns how many frames it takes now; 0 once it has
  // failed (a server gone, a device unplugged) or stopped answering.
  virtual std::size_t Ready() = 0;
  // Queues interleaved frames, at most as many as Ready gave; false once the output has failed.
  virtual bool Write(std::span<const std::int16_t> samples) = 0;
};

// Opens the output sounds go to now; empty when there is none.
using SoundOutputOpener = std::function<std::unique_ptr<SoundOutput>()>;

}  // namespace fw
